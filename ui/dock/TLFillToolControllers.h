#pragma once
// The options bars of the fill tools. Edit > Fill and Edit > Pattern Fill show Done and Cancel,
// which commit or abandon the fill shown over the layer; the gradient bar only loads its layout;
// the bucket and pattern bucket bars show the options of the fill mode ("mode": 1 Bucket,
// 2 Lasso) one group at a time, swapped as soon as the mode changes, and offer the symmetry menu.
// Main thread only.

#include "ui/dock/TLToolOptions2Controller.h"

#include <QPointer>

// Fill and pattern fill.
class TLManagedFillToolController : public TLToolOptions2Controller {
public:
    void donePressed();
    void cancelPressed();

protected:
    using TLToolOptions2Controller::TLToolOptions2Controller;
};

class TLFillToolController : public TLManagedFillToolController {
protected:
    TLFillToolController() : TLManagedFillToolController(QStringLiteral("TLFillTool")) {}
    friend class TLToolOptions2Controller;
};

class TLPatternFillToolController : public TLManagedFillToolController {
protected:
    TLPatternFillToolController() : TLManagedFillToolController(QStringLiteral("TLPatternFillTool")) {}
    friend class TLToolOptions2Controller;
};

class TLGradientFillToolController : public TLToolOptions2Controller {
protected:
    TLGradientFillToolController() : TLToolOptions2Controller(QStringLiteral("TLGradientFillTool")) {}
    friend class TLToolOptions2Controller;
};

// The two bucket bars, identical but for the layout.
class TLSomeBucketFillToolController : public TLToolOptions2Controller {
public:
    static constexpr int kBucketMode = 1;

    // The base's binding, then the group of the current mode.
    void configure() override;
    // The base's handler, then a change of the tool's "mode" swaps the groups.
    void presetItemChanged(const TavNotification& notification) override;
    // The bucket group in Bucket mode, the lasso group otherwise.
    void updateBucketLassoView();
    void symmetryAction();

    QWidget* bucketView() const { return m_bucketView; }
    QWidget* lassoView() const { return m_lassoView; }
    void setModeViews(QWidget* bucket, QWidget* lasso);

protected:
    using TLToolOptions2Controller::TLToolOptions2Controller;

private:
    QPointer<QWidget> m_bucketView;
    QPointer<QWidget> m_lassoView;
};

class TLBucketFillToolController : public TLSomeBucketFillToolController {
protected:
    TLBucketFillToolController() : TLSomeBucketFillToolController(QStringLiteral("TLBucketFillTool")) {}
    friend class TLToolOptions2Controller;
};

class TLPatternBucketFillToolController : public TLSomeBucketFillToolController {
protected:
    TLPatternBucketFillToolController() : TLSomeBucketFillToolController(QStringLiteral("TLPatternBucketFillTool")) {}
    friend class TLToolOptions2Controller;
};
