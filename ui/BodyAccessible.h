// The text pane's drawing area as a screen reader sees it: an accessible
// that implements ATK's text interface over the shown entry's text (as
// layout/ReaderText.h makes it, offsets in Unicode characters) and its
// hypertext interface over the links laid out so far; its children are the
// pictures laid out so far, images described by their file names. The pane answers the
// questions through ReadableBody and tells the area what changed, which
// passes it on only once a reader has asked for the accessible.
#pragma once

#include "layout/RunStyle.h"

#include <gdk/gdk.h>
#include "ui/ScrollableArea.h"

#include <string>
#include <utility>
#include <vector>

typedef struct _AtkObject AtkObject;

namespace orvex {

class ReaderText;

// A link of the shown text, in character offsets.
struct ReadableLink {
    int from = 0;
    int to = 0;
    std::string uri;      // UTF-8
    std::string hotText;  // as the layout holds it
};

// A picture of the shown text: what it shows, and where.
struct ReadablePicture {
    std::string description;  // UTF-8
    GdkRectangle box{};       // in the area's coordinates
};

// What the accessible asks the pane. Offsets are characters of Text().
class ReadableBody {
public:
    // The shown entry's text (empty without one); made when first asked.
    virtual const ReaderText& Text() = 0;
    virtual int CaretOffset() = 0;
    virtual bool PutCaret(int offset) = 0;
    // The selection [from, to); from == to without one.
    virtual std::pair<int, int> SelectedOffsets() = 0;
    virtual bool SelectOffsets(int from, int to) = 0;
    // The box of the character at `offset` in the area's coordinates; false
    // while it is not laid out.
    virtual bool CharacterBox(int offset, GdkRectangle& box) = 0;
    // The character under area point (x, y), or -1.
    virtual int OffsetAtPoint(int x, int y) = 0;
    // The style of the character at `offset` and the stretch of characters
    // around it in that style [from, to); the plain style where it is not
    // laid out.
    virtual RunStyle StyleAt(int offset, int& from, int& to) = 0;
    // The characters [from, to) of the laid-out line holding `offset`;
    // false while it is not laid out.
    virtual bool LineAt(int offset, int& from, int& to) = 0;
    // The links laid out so far, in text order.
    virtual std::vector<ReadableLink> Links() = 0;
    virtual bool FollowLink(const ReadableLink& link) = 0;
    // The pictures laid out so far, in text order.
    virtual std::vector<ReadablePicture> Pictures() = 0;

protected:
    ~ReadableBody() = default;
};

class TextArea : public ScrollableArea {
public:
    TextArea();
    ~TextArea() override;

    // The pane that answers (not owned; it outlives the area's accessible's
    // questions: it sets null before it goes).
    void SetBody(ReadableBody* body) { m_body = body; }
    ReadableBody* Body() const { return m_body; }

    // The shown text was `removed` characters long and is now `inserted`.
    void TextReplaced(int removed, int inserted);
    void CaretMoved(int offset);
    // The accessible's name: the shown entry's title (UTF-8).
    void SetName(const std::string& name);
    void SelectionChanged();
    // Whether a reader has asked for the accessible.
    bool HasReader() const { return m_accessible != nullptr; }

    // For the accessible: it is made, or goes.
    void SetAccessible(AtkObject* accessible);

private:
    ReadableBody* m_body = nullptr;
    AtkObject* m_accessible = nullptr;  // owned by GTK; a weak pointer
};

}  // namespace orvex
