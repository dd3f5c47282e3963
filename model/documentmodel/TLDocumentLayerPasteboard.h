#pragma once
// Copy Layers and Paste Layers across the open documents, inside the application only. Copying
// records which layers of which document were selected; pasting duplicates those layers as they
// are at that moment into the active document. A copy lasts as long as its source document is
// open and still has every copied layer.

#include <QString>
#include <QStringList>

class TLDocumentLayerPasteboard {
public:
    bool canCopySelectedLayers() const;
    // "Copy Group", "Copy Layer" or "Copy Layers" for the active picture's selection.
    QString copyMenuTitle() const;
    void copySelectedLayers();
    bool canPasteLayers() const;
    // The title chosen at copy time while pasting is possible, else "Paste Layers".
    QString pasteMenuTitle() const;
    // The caller checks canPasteLayers first.
    void pasteLayers();

    const QStringList& sourceLayersIdentifiers() const { return m_sourceLayersIdentifiers; }
    const QString& sourceDocumentRuntimeIdentifier() const { return m_sourceDocumentRuntimeIdentifier; }

private:
    enum class SelectionKind { Group, Layer, Layers };
    static SelectionKind activeSelectionKind();

    QStringList m_sourceLayersIdentifiers;
    QString m_sourceDocumentRuntimeIdentifier;
    QString m_pasteMenuTitle;
};
