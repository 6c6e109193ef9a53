// Translates a text in the public-domain e-text notation, line by line, into
// the markup the layout draws: ruby in 《》 becomes the setext ruby, emphasis
// notes become emphasis marks, headings become titles and subheads
// underlined with "=" and "-", and the text's first line its top title.
// What setext has no form for uses internal markers the scanner knows
// (InternalMarkup.h): indentation and alignment to the line's end. Every other
// ［＃…］ note is dropped, and characters that setext would read as markup
// are escaped, so the translated text shows exactly what the notation means.
//
// Text in and out is Shift-JIS.
#pragma once

#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex {

// True when the start of a text reads as the notation: its header block
// (the explanation of the symbols between rows of hyphens), or notes in
// ［＃…］, or ruby in 《…》 often enough.
bool LooksLikeNotation(const Byte* data, std::size_t size);

class NotationTranslator {
public:
    NotationTranslator();

    // Appends the translation of one source line (`length` bytes without its
    // line end) to `out`, ending each line written with `lineEnd` (empty for
    // a last line without one). A line of notes alone writes nothing.
    void TranslateLine(const Byte* line, std::size_t length, const std::string& lineEnd, std::string& out);

    // Characters written as the geta mark: gaiji without a Shift-JIS form.
    std::size_t Unshown() const { return m_unshown; }

private:
    using Code = std::uint16_t;  // one Shift-JIS character: a byte, or lead << 8 | trail
    using Codes = std::vector<Code>;

    enum class PieceKind { Plain, RubyOpen, RubyText, Markup };
    // What one stretch of the line written so far stands for.
    struct Piece {
        std::size_t at;  // offset in m_line
        PieceKind kind;
        Code code;       // the character of a Plain piece
    };
    enum Style { styleEmphasis, styleUnderline, styleBold, styleItalic, styleCount };
    struct Indent {
        int first = 0;  // characters before a line's start
        int rest = 0;   // before its continuation lines
    };

    void Reset();
    void PutPlain(Code code);
    void PutMarkup(const char* bytes, std::size_t length, PieceKind kind);
    void Insert(std::size_t piece, const std::string& bytes);
    // Where the plain text `x` ends the line, through ruby texts; the index
    // of its first piece (its ruby mark if it is a ruby base), or -1.
    long FindTail(const Codes& x) const;
    long RubyBaseStart() const;
    void PutRuby(std::size_t basePiece, const Codes& ruby);
    void ToggleStyle(Style style, bool on);
    void Wrap(std::size_t piece, Style style);
    void Note(const Codes& note, bool atLineStart);
    void Gaiji(const Codes& note);
    void EndLine(const std::string& lineEnd, bool hadNotes, std::string& out);

    // State of the text.
    bool m_titleWritten = false;
    int m_headerRows = 0;   // rows of hyphens seen at the text's start
    int m_lineNumber = 0;
    bool m_open[styleCount] = {};
    Indent m_blockIndent;
    int m_blockAlign = -1;  // characters left free at the line's end, or -1
    std::size_t m_unshown = 0;

    // State of the line being translated.
    std::string m_line;
    std::vector<Piece> m_pieces;
    long m_barPiece = -1;   // piece index after a "｜"
    int m_heading = 0;      // 1 title, 2 subhead
    Indent m_lineIndent;
    bool m_lineIndented = false;
    int m_lineAlign = -1;
    int m_pageBreak = 0;    // blank lines after the line
};

}  // namespace orvex
