// State restored through the built modules. (Exact round trips, legacy records and damaged
// states: StateHostTest.cpp.)

#include "HostTestSupport.h"

namespace ampliora::hosttest
{
namespace
{
std::vector<float> ownParameterValues (const host::PluginHost& host)
{
    std::vector<float> values;
    for (const auto& parameter : host.parameters())
        if (values.size() < expectedParameters().size())
            values.push_back (parameter.value);

    return values;
}

class ModuleStateTest : public testing::TestWithParam<ModuleFormat>
{
};

// A restore replaces every value an instance held before, the effect switch included, so the
// instance sounds exactly like one that never changed.
TEST_P (ModuleStateTest, RestoringDefaultsUndoesEveryEarlierChange)
{
    const auto fresh = loadPrepared (GetParam(), 44100.0, 512);
    const auto defaults = fresh->getState();

    const auto host = loadPrepared (GetParam(), 44100.0, 512);
    for (const auto& setting : everyKindOfParameterChanged())
        host->setParameter (setting.id, setting.normalisedValue);
    host->setState (defaults);

    const auto values = ownParameterValues (*host);
    ASSERT_EQ (values.size(), expectedParameters().size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (values[i], expectedParameters()[i].normalisedDefault, 1.0e-6f)
            << expectedParameters()[i].id;

    const auto input = makeBurstyNoise (2, 6 * 2048, 1800, 42);
    const auto freshOutput = fresh->render (input, 512);
    EXPECT_GT (rms (freshOutput, 0), 0.01f);
    EXPECT_EQ (countDifferingSamples (host->render (input, 512), freshOutput), 0);
}

INSTANTIATE_TEST_SUITE_P (Modules, ModuleStateTest, testing::ValuesIn (moduleFormats()), formatLabel);

} // namespace
} // namespace ampliora::hosttest
