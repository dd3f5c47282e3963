#pragma once
// The strip of open documents in the title bar: one 40 x 40 thumbnail per document of the
// controller's list, in list order, the active one framed. A click on a thumbnail saves the
// active document first when the interaction-based autosave asks for it, then shows the clicked
// one; the close button under the pointer runs that document's close sequence. Neither works
// while the active document refuses menu commands (a stroke, a modal dialog, an effect).
// Thumbnails follow every undoable change; while a document is being written the refresh waits,
// polled every half second, so the strip never reads a document during its autosave. A short
// message can be shown in a popover under a document's thumbnail. The strip never takes the focus
// and shows no scroll bars.

#include "ui/controls/TLPlatformPopover.h"

#include <QScrollArea>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

class QPropertyAnimation;
class QToolButton;
class TavNotification;
class TLLabel;
class TavTimer;
class TLDocument;
class TLDocumentController;

// One document's thumbnail over the light checkerboard, framed while selected, with the close
// button shown while the pointer is over it.
class TLDocumentMenuViewItem : public QWidget {
public:
    static constexpr int kThumbnailSide = 40;

    explicit TLDocumentMenuViewItem(QWidget* parent = nullptr);

    std::shared_ptr<TLDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<TLDocument>& document) { m_document = document; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    const QImage& thumbnailImage() const { return m_thumbnail; }
    void setThumbnailImage(const QImage& image);
    QToolButton* closeButton() const { return m_closeButton; }
    // What a click on the item does (the strip selects it).
    void setClickAction(std::function<void()> action) { m_clickAction = std::move(action); }
    // Back to a fresh item: not selected, no tool tip, no thumbnail, the close button hidden.
    void prepareForReuse();

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::weak_ptr<TLDocument> m_document;
    QImage m_thumbnail;
    bool m_selected = false;
    QToolButton* m_closeButton;
    std::function<void()> m_clickAction;
};

// The row of items: a click on an item selects it; a double click on empty space zooms the window.
class TLDocumentMenuCollectionView : public QWidget {
public:
    explicit TLDocumentMenuCollectionView(QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The content of the message popover: the message in one text field.
class TLDocumentMenuViewPopoverController : public QWidget {
public:
    explicit TLDocumentMenuViewPopoverController(QWidget* parent = nullptr);

    const QString& message() const { return m_message; }
    void setMessage(const QString& message);
    TLLabel* textField() const { return m_textField; }

private:
    QString m_message;
    TLLabel* m_textField;
};

class TLDocumentMenuViewController : public QScrollArea, public TLPlatformPopoverDelegate {
public:
    static inline const QString kRefreshingThumbnailTimerKeyIndexPaths = QStringLiteral("TLDocumentMenuRefreshingThumbnailTimerKeyIndexPaths");
    static constexpr double kRefreshingThumbnailInterval = 0.5;

    explicit TLDocumentMenuViewController(std::shared_ptr<TLDocumentController> documents, QWidget* parent = nullptr);
    ~TLDocumentMenuViewController() override;

    static constexpr int kScrollAnimationMilliseconds = 200;

    // Rebuilds the strip from the controller's list, reusing the items.
    void reloadData();
    const QList<TLDocumentMenuViewItem*>& items() const { return m_items; }
    TLDocumentMenuCollectionView* documentCollectionView() const { return m_collectionView; }

    // Item clicked: switches documents unless the active document refuses menu commands.
    void didSelectItemAtIndex(int index);
    // Close button clicked.
    void accessoryButtonClickedForItemAtIndex(int index);

    // The message under the document's thumbnail; dropped when empty, when the document has no
    // item, or while another message shows.
    void presentPopoverForDocument(const std::shared_ptr<TLDocument>& document, const QString& message);
    TLPlatformPopover* documentItemPopover() const { return m_documentItemPopover; }
    TLPlatformPopover* createDocumentPopover(const QString& message);
    void popoverDidClose(TLPlatformPopover* popover) override;

    // The armed refresh, if any: its user information maps the key above to the positions that armed it.
    bool isRefreshingThumbnailTimerArmed() const { return m_retryRefreshingThumbnailTimer != nullptr; }
    const QVariantMap& refreshingThumbnailTimerUserInfo() const { return m_retryRefreshingThumbnailUserInfo; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The row fills the visible width at least, so that empty space right of the items takes clicks.
    void fitCollectionView();
    bool activeDocumentAllowsMenu() const;
    int indexOfDocument(const std::shared_ptr<TLDocument>& document) const;
    void reloadItemAtIndex(int index);
    void configureItem(TLDocumentMenuViewItem& item, const std::shared_ptr<TLDocument>& document, bool active);
    void undoManagerDidChange(const TavNotification& notification);
    void documentDidBecomeActive();
    void documentDidClose(const TavNotification& notification);
    // Scrolls, animated, until the active item lies at the nearer edge of the visible part.
    void scrollToActiveItem();
    void setRefreshingThumbnailTimerForIndex(int index);
    void refreshingThumbnailTimerDidFire();
    void resetRefreshingThumbnailTimer();

    std::shared_ptr<TLDocumentController> m_documents;
    TLDocumentMenuCollectionView* m_collectionView;
    QList<TLDocumentMenuViewItem*> m_items;
    TLPlatformPopover* m_documentItemPopover = nullptr;
    std::unique_ptr<TavTimer> m_retryRefreshingThumbnailTimer;
    QVariantMap m_retryRefreshingThumbnailUserInfo;
    QPropertyAnimation* m_scrollAnimation;
    // The identity under which the strip observes the undo and document notifications.
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
