#pragma once

#include "editor/QuadShape.h"
#include "editor/ShaderHolders.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <utility>

// Compiles and links one program from older-style texts, translated for the current context
// (JUCE prefixes the GLSL version and renames attribute, varying and gl_FragColor). Null when
// the context is older than OpenGL 3.2 or compiling or linking fails; nothing is reported.
// Render thread, context active.
std::unique_ptr<juce::OpenGLShaderProgram> buildShaderProgram (juce::OpenGLContext& context,
                                                               const juce::String& vertexText,
                                                               const juce::String& fragmentText);

// One linked program with the locations of its own attributes and uniforms: a driver may number
// the same names differently in programs built from different texts.
template <typename Uniforms> struct LinkedProgram
{
    explicit LinkedProgram (std::unique_ptr<juce::OpenGLShaderProgram> linked)
        : program (std::move (linked))
        , attributes (*program)
        , uniforms (*program)
    {
    }

    void use() const { program->use(); }

    std::unique_ptr<juce::OpenGLShaderProgram> program;
    ShaderAttributes attributes;
    Uniforms uniforms;
};

// A GL panel's programs, each with its own holders, and the full-panel quad they share. Built
// once per context: everything here is made, used and deleted on the render thread between
// context creation and closing.
template <typename Uniforms> struct PanelPrograms
{
    using Program = LinkedProgram<Uniforms>;

    // Adds a program and looks up its locations. One that does not link is left out, and the
    // others and the quad stay as they were; keepPosition appends an empty entry instead, so
    // that later programs keep their positions.
    bool add (juce::OpenGLContext& context, const juce::String& vertexText, const juce::String& fragmentText,
              bool keepPosition = false)
    {
        auto linked = buildShaderProgram (context, vertexText, fragmentText);

        if (linked == nullptr)
        {
            if (keepPosition)
                programs.add (nullptr);
            return false;
        }

        programs.add (new Program (std::move (linked)));
        if (shape == nullptr)
            shape = std::make_unique<QuadShape> (context);
        return true;
    }

    // The program at this position, or null when there is none.
    const Program* programAt (int index) const { return programs[index]; }

    // Draws the quad with the attributes of this program, which is in use.
    void draw (const Program& program) const { shape->draw (program.attributes); }

    void release()
    {
        programs.clear();
        shape.reset();
    }

    juce::OwnedArray<Program> programs;
    std::unique_ptr<QuadShape> shape;
};
