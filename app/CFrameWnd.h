// The frame window as the document side sees it. The window side derives
// its main frame from this and installs a factory in the document template;
// headless there is no frame at all.
#pragma once

namespace orvex {

class CDocument;

class CFrameWnd {
public:
    virtual ~CFrameWnd() = default;

    // Makes the views ready for `document` and shows the frame when
    // `makeVisible`.
    virtual void InitialUpdateFrame(CDocument* document, bool makeVisible) = 0;
    // Destroys the window and its views; the frame object is freed by the
    // window side as its toolkit requires.
    virtual void DestroyWindow() = 0;
    // Brings the frame to the front (a path that is already open).
    virtual void ActivateFrame() {}
    // The document's title changed.
    virtual void OnUpdateFrameTitle() {}
    // A busy pointer over the window while a document is opened.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    // The program's main window; null until the first frame is made.
    static CFrameWnd* GetMainWnd();
    static void SetMainWnd(CFrameWnd* frame);
};

}  // namespace orvex
