// What a VST3 or VST2 host sees of the built modules before processing: identity, buses,
// layouts, latency and the parameter list.

#include "HostTestSupport.h"

#include "ParameterLookup.h"

namespace ampliora::hosttest
{
namespace
{
// Each test loads a fresh, unprepared instance from the module path of the format it is
// instantiated with.
class ModuleIdentityTest : public testing::TestWithParam<ModuleFormat>
{
protected:
    std::unique_ptr<host::PluginHost> load() const
    {
        return host::PluginHost::load (juce::File (GetParam().modulePath));
    }
};

TEST_P (ModuleIdentityTest, ReportsNameMakerVersionAndCategory)
{
    const auto host = load();
    const auto identity = host->identity();

    EXPECT_EQ (identity.format, GetParam().formatName);
    EXPECT_EQ (identity.name, "AmplioraPro");
    EXPECT_EQ (identity.descriptiveName, "AmplioraPro");
    EXPECT_EQ (identity.manufacturer, "Velmarin");
    EXPECT_EQ (identity.version, GetParam().version);
    EXPECT_EQ (identity.category, GetParam().category);
    EXPECT_EQ (identity.numInputChannels, 2);
    EXPECT_EQ (identity.numOutputChannels, 2);
    EXPECT_TRUE (identity.acceptsMidi);

    // Only the VST format carries a numeric unique id, here compared with the four-character code
    // packed big-endian into an int.
    if (identity.format == "VST")
        EXPECT_EQ (identity.uniqueId, static_cast<int> (juce::ByteOrder::bigEndianInt ("AmPr")));
}

TEST_P (ModuleIdentityTest, HasOneStereoInputAndOneStereoOutput)
{
    const auto host = load();
    const auto buses = host->buses();

    // The size check comes first, so reading the two entries is in range: the input bus is first
    // and the output bus second.
    ASSERT_EQ (buses.size(), 2u);
    EXPECT_TRUE (buses[0].isInput);
    EXPECT_EQ (buses[0].name, GetParam().inputBusName);
    EXPECT_EQ (buses[0].layout, juce::AudioChannelSet::stereo());
    EXPECT_TRUE (buses[0].enabled);
    EXPECT_FALSE (buses[1].isInput);
    EXPECT_EQ (buses[1].name, GetParam().outputBusName);
    EXPECT_EQ (buses[1].layout, juce::AudioChannelSet::stereo());
    EXPECT_TRUE (buses[1].enabled);
}

TEST_P (ModuleIdentityTest, AcceptsStereoOrMonoInputWithStereoOutputOnly)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        Set input, output;
        bool accepted;
    };
    // Only two cases are accepted: stereo or mono input into stereo output.
    const Case cases[]{
        {"stereo -> stereo", Set::stereo(), Set::stereo(), true},
        {"mono -> stereo", Set::mono(), Set::stereo(), true},
        {"stereo -> mono", Set::stereo(), Set::mono(), false},
        {"mono -> mono", Set::mono(), Set::mono(), false},
        {"disabled -> stereo", Set::disabled(), Set::stereo(), false},
        {"stereo -> 5.1", Set::stereo(), Set::create5point1(), false},
    };

    const auto host = load();
    const auto isVst3 = GetParam().formatName == "VST3";

    for (const auto& c : cases)
    {
        // Each layout has exactly one input bus and one output bus, matching the two buses the
        // module reports.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);

        // A VST3 host may deactivate any bus; JUCE's wrapper grants that without asking the
        // processor, so there a disabled input is accepted.
        const auto expected = c.accepted || (isVst3 && c.input.isDisabled());
        EXPECT_EQ (host->supportsLayout (layout), expected) << c.name;
    }
}

// The latency steps with rate: below 48000 Hz it is 2048, below 96000 Hz 4096, and otherwise 8192,
// so 47999 gives 2048 and 95999 gives 4096.
TEST_P (ModuleIdentityTest, ReportsOneFrameOfLatencyForEachRate)
{
    // One instance prepared again and again, so the host also has to learn of changes both ways.
    const std::pair<double, int> cases[]{
        {44100.0, 2048}, {96000.0, 8192}, {47999.0, 2048},  {48000.0, 4096},
        {95999.0, 4096}, {44100.0, 2048}, {192000.0, 8192},
    };

    const auto host = load();

    for (const auto& [rate, latency] : cases)
    {
        host->prepare (rate, 512);
        EXPECT_EQ (host->latencySamples(), latency) << rate << " Hz";
    }
}

TEST_P (ModuleIdentityTest, ListsTheParametersInOrderWithDefaults)
{
    const auto host = load();
    const auto parameters = host->parameters();
    const auto& expected = expectedParameters();
    const auto isVst3 = GetParam().formatName == "VST3";

    // For VST3 this is 43 + 1 + 2080 = 2124; for VST2 it is the plug-in's own 43.
    ASSERT_EQ (static_cast<int> (parameters.size()), GetParam().totalParameters);

    // Only the plug-in's own parameters are checked here; the ones the wrapper adds are checked by
    // the next test.
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].id);
        const auto& parameter = parameters[i];

        EXPECT_EQ (parameter.name, expected[i].name);
        // VST3 ids are derived from the plug-in id by vst3ParameterIdFor; VST2 ids are the index
        // as text, so parGain is "7".
        EXPECT_EQ (parameter.id, isVst3 ? host::vst3ParameterIdFor (expected[i].id) : juce::String (i));
        EXPECT_NEAR (parameter.value, expected[i].normalisedDefault, 1.0e-6f);
        EXPECT_TRUE (parameter.automatable);

        // VST2 has no defaults: there the value at load time is the default.
        EXPECT_EQ (parameter.defaultValue.has_value(), isVst3);
        if (parameter.defaultValue.has_value())
            EXPECT_NEAR (*parameter.defaultValue, expected[i].normalisedDefault, 1.0e-6f);
    }
}

TEST_P (ModuleIdentityTest, OffersHostBypassAndNoFurtherAutomatableParameters)
{
    const auto host = load();
    const auto parameters = host->parameters();

    ASSERT_NE (host->instance().getBypassParameter(), nullptr);

    int bypassParameters = 0;
    // Starts after the plug-in's own 43; for VST2 nothing follows, so the count stays 0.
    for (auto i = expectedParameters().size(); i < parameters.size(); ++i)
    {
        if (parameters[i].name == "Bypass")
            ++bypassParameters;
        else
            EXPECT_FALSE (parameters[i].automatable) << parameters[i].name;
    }

    EXPECT_EQ (bypassParameters, GetParam().formatName == "VST3" ? 1 : 0);
}

TEST_P (ModuleIdentityTest, FindsParametersByPluginIdHostIdAndName)
{
    const auto host = load();
    const auto& parameters = host->instance().getParameters();

    // Indices follow the expected table: parGain is 7, numEQ is the last at 42, the name
    // "EQualiser Gain" finds 8, and index 4's host id finds parPunch.
    EXPECT_EQ (host->findParameter ("parGain"), parameters[7]);
    EXPECT_EQ (host->findParameter ("numEQ"), parameters[42]);
    EXPECT_EQ (host->findParameter ("EQualiser Gain"), parameters[8]);
    EXPECT_EQ (host->findParameter (host->parameters()[4].id), parameters[4]);
    EXPECT_EQ (host->findParameter ("noSuchParameter"), nullptr);

    // setParameter takes a plug-in id and a normalised value, which the instance then reads back.
    host->setParameter ("parStereoWidth", 0.75f);
    EXPECT_NEAR (parameters[2]->getValue(), 0.75f, 1.0e-6f);
}

// Runs every test once for each entry of moduleFormats, named by its label.
INSTANTIATE_TEST_SUITE_P (Modules, ModuleIdentityTest, testing::ValuesIn (moduleFormats()), formatLabel);

} // namespace
} // namespace ampliora::hosttest
