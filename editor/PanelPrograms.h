#pragma once

#include "editor/QuadShape.h"
#include "editor/ShaderHolders.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>

// Compiles and links one program from older-style texts, translated for the current context
// (JUCE prefixes the GLSL version and renames attribute, varying and gl_FragColor). Null when
// the context is older than OpenGL 3.2 or compiling or linking fails; nothing is reported.
// Render thread, context active.
std::unique_ptr<juce::OpenGLShaderProgram> buildShaderProgram (juce::OpenGLContext& context,
                                                               const juce::String& vertexText,
                                                               const juce::String& fragmentText);

// A GL panel's programs with the full-panel quad and the holders they share. Everything here
// is made, used and deleted on the render thread between context creation and closing.
template <typename Uniforms> struct PanelPrograms
{
    // Adds a program. When it links, it is appended and the quad and holders are rebuilt for
    // it (they then serve every program of the panel). When it does not, the quad and holders
    // stay as they were; keepPosition appends an empty entry so that later programs keep their
    // positions.
    bool add (juce::OpenGLContext& context, const juce::String& vertexText, const juce::String& fragmentText,
              bool keepPosition = false)
    {
        auto program = buildShaderProgram (context, vertexText, fragmentText);

        if (program == nullptr)
        {
            if (keepPosition)
                programs.add (nullptr);
            return false;
        }

        programs.add (program.release());
        programs.getLast()->use();
        shape = std::make_unique<QuadShape> (context);
        attributes = std::make_unique<ShaderAttributes> (*programs.getLast());
        uniforms = std::make_unique<Uniforms> (*programs.getLast());
        return true;
    }

    // The program at this position, or null when there is none or nothing can be drawn with it.
    juce::OpenGLShaderProgram* programAt (int index) const
    {
        if (shape == nullptr || attributes == nullptr || uniforms == nullptr)
            return nullptr;
        return programs[index];
    }

    void release()
    {
        programs.clear();
        shape.reset();
        attributes.reset();
        uniforms.reset();
    }

    juce::OwnedArray<juce::OpenGLShaderProgram> programs;
    std::unique_ptr<QuadShape> shape;
    std::unique_ptr<ShaderAttributes> attributes;
    std::unique_ptr<Uniforms> uniforms;
};
