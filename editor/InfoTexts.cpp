/*
 * Holds the help texts keyed by component name and finds one with a linear search in table order,
 * where the first entry whose name matches wins.
 */
#include "editor/InfoTexts.h"

namespace
{
// Pairs a component name with its help text. Both point at string literals, so the pointer that
// findInfoText returns stays valid for the whole program.
struct InfoText
{
    // This is compared exactly, case included, with a component's name, for example the
    // "equaliser" name that EqualiserPanel gives its curve editor.
    const char* componentName;
    // The newlines embedded in the text are where the help box breaks its lines.
    const char* text;
};

// The user-facing help, one entry per named control or panel. Each literal line ends where the
// text breaks its line.
// clang-format off
const InfoText infoTexts[] {
    { "parActive",
      "Active switch.\n"
      "This controls whether the plug-in is active or not.\n"
      "Use this to compare the raw audio against the effected one." },
    { "parInfo",
      "Information switch.\n"
      "This switch controls this information text.\n"
      "\n"
      "Hover over any control for information." },
    { "parGain",
      "Gain.\n"
      "The volume of the sound is controlled here. Set it to 0 dB for no influence. The whole square of the central display will show up red if you've set the volume too high (clipped) for the current material.\n"
      "\n"
      "Usage.\n"
      " Generally set this just before the Shape value to maximise the volume of the audio. The large stereo display should be as close as possible to full square red, but not actually red. This will make sure you're using all the digital bits to export your sound.\n"
      "\n"
      "* Reduce this to give the stereo width effect room to expand without peaking red.\n"
      "\n"
      "Alt-click (Option-click) for neutral position." },
    { "parStereoWidth",
      "Stereo Width.\n"
      "The heart of the plug-in. Pushing the slider to the left pulls the audio towards mono, right pushes the audio out to the sides.\n"
      "The stereo sounds are pushed out like points drawn on a sheet of elastic and pulled at the two edges. With the central sounds staying where they are, and off centre sounds being moved to their natural sides.\n"
      "Sounds at the extreme left or right tend to increase slightly in volume, this was found to be natural and useful for the process.\n"
      "Stereo enhancement uses linear processing, and does not add phasing artifacts to the audio.\n"
      "Usage.\n"
      "* Don't just shove it straight to the right.\n"
      "* IF AUDIO IS ALREADY AT MAX, REDUCE THE GAIN TO GIVE THIS EFFECT ROOM TO EXPAND.\n"
      "\n"
      "Alt-click (Option-click) for neutral position." },
    { "parPunch",
      "Punch.\n"
      "This controls the attack of bass sounds. The transient kick of any bass sound can be decreased or increased. This is not like standard EQ as it only effects the transient attack of a bass sound.\n"
      "Set to vertical, 0.0, for neutral.\n"
      "\n"
      "Usage.\n"
      "Useful in any situation where a kick drum needs that extra punch, but not muddying up the lower frequencies.\n"
      "Use negative values for reducing the punch and lighten up the track, and also when you want to lift the volume without clipping the bass.\n"
      "\n"
      "Alt-click (Option-click) for neutral." },
    { "parSizzle",
      "Sizzle.\n"
      "This is a high frequency exciter.It's different from an equaliser as it only affects the transient attacks of high frequency sounds. This adds a sizzle to high frequencies, especially to noise driven sounds like hi-hats and other percussion.\n"
      "Set to 0 for no effect.\n"
      "\n"
      "Usage.\n"
      "As with the other controls please use carefully.\n"
      "It can be really useful for adding an air or lightness to a track. This is a multiplicative algorithm, so it doesn't excite the energy when it is not present in the mix to start with.\n"
      "\n"
      "Alt-click (Option-click) for neutral position." },
    { "parShape",
      "Shape.\n"
      "This controls the final shape of the output, from linear to the extreme distortion.\n"
      "Set to 0.0 for normal linear output, as shown in the graph below the control.\n"
      "\n"
      "Usage.\n"
      "This will never push the audio over the maximum range, so get everything else to be unclipped before slowly raising its shape.\n"
      "Anything over 1 is very distorted and should only be used for percussive sounds, or if distortion is the effect you want.\n"
      "\n"
      "* For general music, set to less than 1.0 to reduce distortion.\n"
      "\n"
      "Alt-click (Option-click) for neutral position." },
    { "parEQGain",
      "EQ gain.\n"
      "This sets the amount of influence the EQ has on the output signal. The current gain level is indicated on the EQ itself.\n" },
    { "mainPanel",
      "Stereo gain panel.\n"
      "This displays the stereo gain of the current output. Solid red indicates a clipped signal.\n"
      "The left and right channels are displayed in their respective half of the panel.\n"
      "The central ring displays the peak bass transients in the output.\n"
      "The white vein effect displays the amount of high frequency excitement present in the output.\n"
      "\n"
      "Usage.\n"
      "For maximum loudness, you should aim to get the shape to be as large and square as possible, without turning solid red.While the the white vein effect is useful for showing the excited noise present, in general it shouldn't be kept too bright.\n"
      "The mouse pointer does not control anything on this panel." },
    { "equaliser",
      "Linear phase Equaliser.\n"
      "This allows you to finely adjust frequency bands. Detailed frequency range adjustments are possible using a Catmull-Rom spline. This enables sharp cut-offs and smooth curves with a maximum of 16 points. The background colour shows the intensity of the stereo frequency bands present after the EQ has been processed.\n"
      "\n"
      "Usage\n"
      "Left-drag the mouse to move the control point around. The two end points can only be moved up and down, and cannot be removed.\n"
      "\n"
      "Left-click on the line away from a control point to add one.\n"
      "Right-click (Control-click) on a point to remove it.\n"
      "Alt-click (Option-click) to return control point to the 0 dB centre line.\n" },
    { "widthPanel",
      "Width display.\n"
      "This is a visual impression of how the stereo field is pushed and manipulated depending on the slider below it.\n"
      "It is just a visual guide, as you can see, in Mono all the lights move to the centre, and in Wide mode all the lights converge to the sides." },
    { "parMenuBox",
      "Menu button.\n"
      "This brings up a menu list. You can load and save a program here and change the main display type." },
    { "parAlgo",
      "Select Algorithm.\n"
      "\n"
      "1. Ampliora Pro - is the normal Ampliora Pro, amplifying signals near the edge of the stereo field.\n"
      "\n"
      "2. Panning - pans the stereo field towards the edges.\n"
      "\n"
      "3.  Ampliora 1 - Uses the phasing technique of the first Ampliora plug-in.\n"
      "\n"
      "4.  Mono split - tries to expand mono audio in a stereo channel. This splits the spectrum into left and right stripes, in an attempt at getting stereo from a mono signal.\n"
      "This is intended for mono usage, but still requires two channel audio.\n"
      "\n"
      " *Note: Different techniques have varying volumes and may need to be adjusted with the gain slider." },
};
// clang-format on
} // namespace

// Compares the juce::String against each entry's C string with ==. The table has 13 entries, so a
// scan in order is enough.
const char* findInfoText (const juce::String& componentName) noexcept
{
    // Entries are checked in table order, so if a name appeared twice only its first text would
    // ever be returned.
    for (const auto& entry : infoTexts)
        if (componentName == entry.componentName)
            return entry.text;
    // This null return makes InfoPanel::showInfo hide the panel and keep its previous text.
    return nullptr;
}
