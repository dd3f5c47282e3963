#pragma once
// The elastify tool (type 35), as far as the elastify session and the last filter need it:
// activating it puts elastify previews on the selected layers, taking another tool ends the
// session without applying it, and it keeps a stored copy of its vector field for repeating the
// last elastify. Until the vector field exists, the stored copy is only its presence.

#include "engine/image/TavImageSessionTools.h"
#include "engine/tools/TavSessionHostTool.h"
#include "engine/tools/TavToolKind.h"

class TavElastifyTool : public TavToolKind<TavElastifyTool, TavSessionHostTool>, public TavImageElastifyTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 35;
    static inline const QString kClassName = QStringLiteral("TavElastifyTool");
    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolElastify"};

    // TavImageElastifyTool. Until the field has values, restoring has nothing to copy back and
    // the tool never shows the original.
    QString className() const override { return kClassName; }
    void storeVectors() override { m_hasStoredVectors = true; }
    void restoreVectors() override {}
    void clearStoredVectors() override { m_hasStoredVectors = false; }
    bool canRestoreVectors() const override { return m_hasStoredVectors; }
    bool isOriginalShown() const override { return false; }
    bool applyingLast() const { return m_applyingLast; }
    void setApplyingLast(bool applyingLast) override { m_applyingLast = applyingLast; }

protected:
    TavElastifyTool() = default;

private:
    void openSession(TavImage3& image) override;
    void closeSession(TavImage3& image) override;

    bool m_hasStoredVectors = false;
    bool m_applyingLast = false;
};
