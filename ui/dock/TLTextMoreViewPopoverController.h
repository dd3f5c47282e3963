#pragma once
// The content of the text bar's "more" popover: the text tool's secondary style options
// (superscript and subscript, line height, kerning, strikethrough), bound to the tool's
// properties when the view is loaded. It lives as long as the popover is shown. Main thread only.

#include "ui/dock/TLSuperscriptSegmentControlBox.h"

#include <QPointer>
#include <QString>

#include <memory>

class QWidget;
class TavTool;

class TLTextMoreViewPopoverController {
public:
    // The layout's name, the class's own.
    static inline const QString kLayoutName = QStringLiteral("TLTextMoreViewPopoverController");

    explicit TLTextMoreViewPopoverController(std::shared_ptr<TavTool> tool);
    ~TLTextMoreViewPopoverController();
    TLTextMoreViewPopoverController(const TLTextMoreViewPopoverController&) = delete;
    TLTextMoreViewPopoverController& operator=(const TLTextMoreViewPopoverController&) = delete;

    const std::shared_ptr<TavTool>& tool() const { return m_tool; }
    // The layout's top view, built and bound on the first call; whoever shows it takes it.
    QWidget* view();
    TLSuperscriptSegmentControlBox* superscriptSegmentBox() const { return m_superscriptSegmentBox; }

private:
    static QWidget* buildLayout(TLTextMoreViewPopoverController& owner);
    void viewDidLoad();

    std::shared_ptr<TavTool> m_tool;
    QPointer<QWidget> m_view;
    QPointer<TLSuperscriptSegmentControlBox> m_superscriptSegmentBox;
    static const bool kLayoutRegistered;
};
