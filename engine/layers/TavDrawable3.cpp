/*
 * Builds the graph that shows a tool's unfinished drawing in place of its layer, and keeps the
 * name table from which drawable classes are made. Pixels of the layer and of the drawable meet in
 * the merge node; while something is selected they pass through mask nodes first, and in classes
 * that ask for it through an auxiliary merge node too. connectNodes makes those extra nodes and
 * disconnectNodes drops them, so the wiring follows a changed selection only once it is taken down
 * and made again. The layer is held weakly, so the methods here test merger() for null.
 */
#include "engine/layers/TavDrawable3.h"

#include "engine/gpu/TavMaskMonoInvertedOperation.h"
#include "engine/gpu/TavMaskMonoOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavObserver.h"
#include "engine/storage/TavPixelTools.h"
#include "platform/TavException.h"

#include <QHash>

namespace {
const QString kSelectionDidChange = QStringLiteral("TavSelectionDidChange");
constexpr int kFormatMono8 = 1;
constexpr int kFormatRGBA8 = 5;

// The table lives inside the function so that it exists on first use: a class registering from a
// static initialiser in another file may run before this file's own statics are built.
QHash<QString, TavDrawable3::Class>& drawableClasses()
{
    static QHash<QString, TavDrawable3::Class> classes;
    return classes;
}

std::shared_ptr<TavNode3> namedNodeWithOperation(const QString& name, const std::shared_ptr<TavOperation2>& operation)
{
    auto node = TavNode3::createNode();
    node->setName(name);
    node->setOperation(operation);
    return node;
}
}  // namespace

// Mode 5, for example, gives a drawable in the best 16-bit format, a mono auxiliary, an RGBA8
// finalize one and no copy; mode 10 keeps that depth but makes both auxiliaries RGBA8 and starts
// from the layer's pixels.
TavDrawable3::ModeRules TavDrawable3::rulesForMode(int mode)
{
    constexpr int best16 = TavPixelTools::bestRGBA16bitFormat();
    switch (mode) {
    case 2: return {kFormatRGBA8, 0, 0, false};
    case 3: return {kFormatRGBA8, kFormatMono8, kFormatRGBA8, false};
    case 4: return {best16, 0, 0, false};
    case 5: return {best16, kFormatMono8, kFormatRGBA8, false};
    case 6: return {best16, 0, 0, true};
    case 7: return {kFormatRGBA8, 0, 0, true};
    case 8: return {kFormatRGBA8, kFormatRGBA8, kFormatRGBA8, false};
    case 9: return {kFormatRGBA8, kFormatRGBA8, kFormatRGBA8, true};
    case 10: return {best16, kFormatRGBA8, kFormatRGBA8, true};
    default: return {};
    }
}

std::shared_ptr<TavDrawable3> TavDrawable3::createWithClassImageMergerFormat(const Class& drawableClass, const ImagePtr& image,
                                                                             const std::shared_ptr<TavLoadContentMerger>& merger, int format)
{
    auto drawable = drawableClass ? drawableClass() : nullptr;
    // Initialised after the factory returns, not in a constructor, so that a subclass's override
    // runs and self() can already give the observer a shared pointer.
    if (drawable) drawable->initWithImageMergerFormat(image, merger, format);
    return drawable;
}

bool TavDrawable3::registerClass(const QString& name, Class drawableClass)
{
    auto& classes = drawableClasses();
    // The first registration wins; QHash::insert alone would replace the stored factory.
    if (classes.contains(name)) return false;
    classes.insert(name, std::move(drawableClass));
    return true;
}

TavDrawable3::Class TavDrawable3::classNamed(const QString& name)
{
    // value() yields an empty std::function for an unknown name, which
    // createWithClassImageMergerFormat turns into a null drawable.
    return drawableClasses().value(name);
}

void TavDrawable3::initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format)
{
    initWithImageContentMipmapBuffer(
        image, createContentMipmapBufferWithRectColorFormat(TavAuxDrawable::rectForImageMerger(image, merger), TavColor::clear(), format));
    // Set only after the buffer is initialised, so merger() still answers null during that call.
    m_merger = merger;
    m_selectionObserver = TavObserver::observeNotificationTargetSelector(kSelectionDidChange, std::static_pointer_cast<TavDrawable3>(self()),
                                                                         &TavDrawable3::selectionChanged);
}

QString TavDrawable3::description() const
{
    return descriptionOfKind(QStringLiteral("Drawable"));
}

// ---- Auxiliary drawables ----------------------------------------------------------------------

std::shared_ptr<TavAuxDrawable> TavDrawable3::makeAuxDrawable(int format, const QString& name) const
{
    const auto layer = merger();
    auto drawable = TavAuxDrawable::createWithImageMergerFormat(image(), layer, format);
    drawable->setNameQuiet(name);
    // This is the layer's own rectangle, not its union with the canvas, so an auxiliary drawable
    // can be smaller than the drawable it serves.
    if (layer) {
        drawable->setRectInDocumentSpace(layer->rectInDocumentSpace());
        drawable->setOffsetToDocumentTopLeftCornerInDocumentSpace(layer->offsetToDocumentTopLeftCornerInDocumentSpace());
    }
    drawable->updateTilesData();
    return drawable;
}

void TavDrawable3::addAuxDrawableWithFormat(int format)
{
    m_auxDrawable = makeAuxDrawable(format, QStringLiteral("Aux Drawable"));
}

void TavDrawable3::addAuxFinalizeDrawableWithFormat(int format)
{
    m_auxFinalizeDrawable = makeAuxDrawable(format, QStringLiteral("Aux Finalize Drawable"));
    m_auxFinalizeDrawable->contentNode()->setDontUseMipmapChildNodes(true);
}

void TavDrawable3::forEachAuxDrawable(const std::function<void(TavAuxDrawable&)>& function) const
{
    for (const auto* drawable : {&m_auxDrawable, &m_auxFinalizeDrawable}) {
        if (*drawable) function(**drawable);
    }
}

// ---- What a drawable class answers ------------------------------------------------------------

bool TavDrawable3::selectionCutsCurrentContent() const
{
    // mergeInputNode1 and connectNodes ask this only while something is selected, so a class
    // without an override passes through them until the first selection and throws then.
    throw TavUnimplemented("selectionCutsCurrentContent: in " + className());
}

bool TavDrawable3::cleanAfterBlit() const
{
    // commitCountingStroke asks this after handing the layer its new tiles, so a class without an
    // override throws when that step is already done.
    throw TavUnimplemented("cleanAfterBlit: in " + className());
}

TavMerger::OperationFactory TavDrawable3::auxMergeNodeOperation()
{
    throw TavUnimplemented("auxMergeNodeOperation: in " + className());
}

TavMerger::OperationFactory TavDrawable3::mergeNodeOperation()
{
    throw TavUnimplemented("mergeNodeOperation: in " + className());
}

// ---- Wiring -----------------------------------------------------------------------------------

std::shared_ptr<TavSelectable> TavDrawable3::activeSelection() const
{
    // A selection object with nothing selected counts as none, so callers need only a null test.
    const auto owner = image();
    auto selection = owner ? owner->selectable() : nullptr;
    return selection && selection->isAnythingSelected() ? selection : nullptr;
}

std::shared_ptr<TavNode3> TavDrawable3::mergeInputNode1()
{
    // A cutting selection sends the layer through the inverted mask, which keeps its pixels inside
    // the selection out of the merge; otherwise the layer comes in whole.
    if (activeSelection() && selectionCutsCurrentContent()) return createSelectableWithoutMergeNodeIfNecessary();
    const auto layer = merger();
    return layer ? layer->firstMipmapNode() : nullptr;
}

std::shared_ptr<TavNode3> TavDrawable3::mergeInputNode2()
{
    return activeSelection() ? createSelectableMergeNodeIfNecessary() : processedMipmapNode();
}

// Kept until releaseOwnNodes, so mergeInputNode2 and connectNodes get the same node whichever asks
// first.
std::shared_ptr<TavNode3> TavDrawable3::createSelectableMergeNodeIfNecessary()
{
    if (!m_selectableMergeNode)
        m_selectableMergeNode =
            namedNodeWithOperation(QStringLiteral("Selectable Merge"), TavOperation2::createOperation<TavMaskMonoOperation>());
    return m_selectableMergeNode;
}

std::shared_ptr<TavNode3> TavDrawable3::createSelectableWithoutMergeNodeIfNecessary()
{
    if (!m_selectableWithoutMergeNode)
        m_selectableWithoutMergeNode = namedNodeWithOperation(QStringLiteral("Selectable Without Merge"),
                                                              TavOperation2::createOperation<TavMaskMonoInvertedOperation>());
    return m_selectableWithoutMergeNode;
}

std::shared_ptr<TavNode3> TavDrawable3::auxMergeNode()
{
    if (!useAuxMergeNodeForSelectedPart()) throw TavException("This merger does not have auxMergeNode: ", description().toStdString());
    return preparedNode(m_auxMergeNode, QStringLiteral(" Aux Merge"), auxMergeNodeOperation());
}

void TavDrawable3::connectNodes()
{
    // Guards against attaching the same children twice when wiring is requested again.
    if (nodesConnected()) return;
    const auto layer = merger();
    const auto layerPixels = layer ? layer->firstMipmapNode() : nullptr;
    if (const auto selection = activeSelection()) {
        const auto selectableMerge = createSelectableMergeNodeIfNecessary();
        selection->connectNodes();
        const auto mask = selection->firstMipmapNode();
        // With the auxiliary node, layer and drawable are mixed before masking, so the selected
        // part is already a composite; without it the mask applies to the drawable's pixels alone.
        if (useAuxMergeNodeForSelectedPart()) {
            const auto aux = auxMergeNode();
            if (layerPixels) layerPixels->connectToParentNode(aux);
            processedMipmapNode()->connectToParentNode(aux);
            aux->connectToParentNode(selectableMerge);
        } else {
            processedMipmapNode()->connectToParentNode(selectableMerge);
        }
        mask->connectToParentNode(selectableMerge);
        if (selectionCutsCurrentContent()) {
            const auto without = createSelectableWithoutMergeNodeIfNecessary();
            if (layerPixels) layerPixels->connectToParentNode(without);
            mask->connectToParentNode(without);
        }
    }
    forEachAuxDrawable([](TavAuxDrawable& drawable) { drawable.connectNodes(); });
    // The mask nodes are not attached to the merge node above; they are offered to it as its
    // inputs through mergeInputNode1 and mergeInputNode2.
    TavLoadContentMerger::connectNodes();
}

void TavDrawable3::disconnectNodes()
{
    forEachAuxDrawable([](TavAuxDrawable& drawable) { drawable.disconnectNodes(); });
    const auto owner = image();
    // Uses the selection object itself, not activeSelection(): the selection may have been emptied
    // since the wiring, and its nodes must still be disconnected.
    if (const auto selection = owner ? owner->selectable() : nullptr) selection->disconnectNodes();
    TavLoadContentMerger::disconnectNodes();
    // Made again by the next wiring, so that a change of selection in between is picked up.
    releaseOwnNodes();
}

void TavDrawable3::releaseOwnNodes()
{
    for (auto* node : {&m_selectableMergeNode, &m_selectableWithoutMergeNode, &m_auxMergeNode}) {
        if (*node) (*node)->cleanup();
        node->reset();
    }
}

void TavDrawable3::selectionChanged(const TavNotification&)
{
    // Only parameters are refreshed here; mask nodes appear or go at the next disconnectNodes and
    // connectNodes.
    invalidateParameters();
}

void TavDrawable3::cleanup()
{
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    // The observer goes first, so that no selection change reaches a drawable whose nodes are
    // being taken down.
    if (m_selectionObserver) m_selectionObserver->cleanup();
    m_selectionObserver.reset();
    releaseOwnNodes();
    forEachAuxDrawable([](TavAuxDrawable& drawable) { drawable.cleanup(); });
    TavLoadContentMerger::cleanup();
}
