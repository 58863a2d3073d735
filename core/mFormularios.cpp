/*
 * Form helpers shared by the windows: twip placement, pictures, key filters, Tab order, the
 * duplicate-code refusal, and two event hooks. The activation hook is a single QObject child of
 * the MDI workspace, found again by its object name so that it is installed at most once. It calls
 * alActivar on a VentanaActivable only when the active child window changes. The Enter and Escape
 * hook is an event filter owned by the window it serves.
 */
#include "mFormularios.h"

#include "AppPath.h"
#include "FileDialog.h"
#include "Twips.h"
#include "mFuncionesCajas.h"
#include "mFunciones_listas.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <algorithm>

// Uses the horizontal scale only; ColocarTw converts tops and heights with the vertical one.
int Tw(int twips) { return TwipsToPixelsX(twips); }

void ColocarTw(QWidget* w, int left, int top, int width, int height)
{
    // A negative height takes the widget's own sizeHint height instead of a twip value.
    w->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                   height < 0 ? w->sizeHint().height() : TwipsToPixelsY(height));
}

bool CargarImagen(QLabel* imagen, const QString& ruta)
{
    // An empty path clears the picture and counts as success.
    if (ruta.isEmpty()) {
        imagen->clear();
        return true;
    }
    QPixmap p;
    // A failed load returns before the label is touched, so the old picture stays.
    if (!p.load(ruta))
        return false;
    imagen->setPixmap(p);
    return true;
}

QString CarpetaImagenes(const QString& sub)
{
    return QDir(AppPath()).filePath(QStringLiteral("Imagenes/") + sub);
}

QString ElegirImagen(QWidget* parent, const QString& carpeta)
{
    CommonDialog CajaDeDialogo;
    CajaDeDialogo.InitDir = carpeta;
    CajaDeDialogo.ShowOpen(parent);
    return CajaDeDialogo.FileName;
}

void FiltrarTeclas(QWidget* box, bool soloDigitos)
{
    if (soloDigitos)
        FiltrarTeclasNumero(box);
    else
        FiltrarTeclasTexto(box);
}

QList<QWidget*> Controles(QWidget* contenedor)
{
    QList<QWidget*> out;
    for (QWidget* w : contenedor->findChildren<QWidget*>()) {
        // Skips widgets Tab cannot reach and those hidden inside the container, for example by a
        // hidden parent frame.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(contenedor))
            continue;
        bool parte = false;  // the edit box of a combo, a list's viewport...
        // Walks the ancestors up to the container; any combo box or scroll area among them marks
        // the widget as part of a composite control.
        for (QWidget* p = w->parentWidget(); p && p != contenedor && !parte; p = p->parentWidget())
            parte = qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractScrollArea*>(p);
        if (!parte)
            out.append(w);
    }
    return out;
}

void OrdenDeTabulacion(const QList<QList<QWidget*>>& bloques)
{
    QWidget* anterior = nullptr;
    // Each block is copied, so the sorting below never reorders the caller's lists.
    for (QList<QWidget*> b : bloques) {
        if (b.isEmpty())
            continue;
        // Positions are mapped into the window of the block's first widget, so widgets in
        // different frames compare in the same coordinates.
        QWidget* ventana = b.first()->window();
        auto arriba = [ventana](QWidget* w) { return w->mapTo(ventana, QPoint()); };
        // Sorted by top first; the stable sort keeps findChildren order for equal tops.
        std::stable_sort(b.begin(), b.end(), [&](QWidget* x, QWidget* y) { return arriba(x).y() < arriba(y).y(); });
        const int fila = Tw(200);
        for (int i = 0; i < b.size();) {
            int j = i + 1;
            // A row is measured from its first widget, not the previous one. With a row height of
            // about 13 px, tops 0, 10 and 20 give one row for 0 and 10, and 20 starts a new row.
            while (j < b.size() && arriba(b[j]).y() - arriba(b[i]).y() < fila)
                ++j;
            // Within a row, left to right.
            std::stable_sort(b.begin() + i, b.begin() + j, [&](QWidget* x, QWidget* y) { return arriba(x).x() < arriba(y).x(); });
            i = j;
        }
        for (QWidget* w : b) {
            // anterior carries over between blocks, so the last control of one block leads to the
            // first of the next.
            if (anterior)
                QWidget::setTabOrder(anterior, w);
            anterior = w;
        }
    }
}

void RechazarCodigoDuplicado()
{
    // ControlErrores shows the duplicate-key message and clears Err, then the fixed save-failure
    // line follows.
    Err.Set(ado::err::Duplicate, QStringLiteral("El código pertenece a otro registro"));
    ControlErrores();
    MsgBox(QStringLiteral("Error en Update de la Función DatosActualizados en el módulo 'mFunciones'"));
}

// ---- activation ----

namespace {

// Remembers the last child window that was active, so that only a change of
// active child counts as an activation. A message box closing hands the
// activation back to the same child, which is no change.
class Activaciones : public QObject {
public:
    // Parented to the workspace, so it lives as long as the workspace does.
    explicit Activaciones(QMdiArea* area) : QObject(area)
    {
        setObjectName(QStringLiteral("tarvik_activaciones"));
        // Seeding with the child already active means that child gets no alActivar when the hook
        // is installed.
        last_ = area->activeSubWindow();
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // A null sub, as when no child is active, leaves last_ unchanged, so going back to the
            // same child afterwards is not a change.
            if (!sub || sub == last_)
                return;
            last_ = sub;
            if (auto* v = dynamic_cast<VentanaActivable*>(sub->widget()))
                v->alActivar();
        });
    }
private:
    // A QPointer reads as null once the remembered child window is deleted, so any later child
    // counts as a change.
    QPointer<QMdiSubWindow> last_;
};

}  // namespace

void VigilarActivacion(QWidget* ventana)
{
    auto* area = qobject_cast<QMdiArea*>(ventanas::workspace());
    // Without an MDI workspace nothing is hooked; a direct child with this name means the hook is
    // already there.
    if (!area || area->findChild<QObject*>(QStringLiteral("tarvik_activaciones"), Qt::FindDirectChildrenOnly))
        return;
    // Closing a properties window hands the activation back to the window
    // it came from (the list, which then reloads), not to the oldest child.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // Owned by the area through its QObject parent.
    new Activaciones(area);
    Q_UNUSED(ventana);
}

// ---- Enter and Escape ----

namespace {

class Teclas : public QObject {
public:
    // Parented to the window, so the filter is deleted with it; this is why ventana_ can be a
    // plain pointer.
    Teclas(QWidget* v, QAbstractButton* def, QAbstractButton* cancel)
        : QObject(v), ventana_(v), defecto_(def), cancelar_(cancel)
    {
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Any modifier besides keypad or Shift lets the key pass, so Ctrl+Enter or Alt+Escape are
        // left to the widgets.
        if (k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        // Uses the application's focus widget, not the object the event was sent to.
        QWidget* foco = QApplication::focusWidget();
        if (k->key() == Qt::Key_Escape) {
            // A missing or disabled cancel button lets Escape go on to the widgets.
            if (cancelar_ && cancelar_->isEnabled()) {
                cancelar_->click();
                return true;
            }
            return false;
        }
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        // A line break in the multi-line boxes.
        if (qobject_cast<QPlainTextEdit*>(foco) || qobject_cast<QTextEdit*>(foco))
            return false;
        // A focused button is pressed only when it lies inside this window; it takes precedence
        // over the default button.
        if (auto* b = qobject_cast<QAbstractButton*>(foco); b && b->isEnabled() && ventana_->isAncestorOf(b)) {
            b->click();
            return true;
        }
        if (defecto_ && defecto_->isEnabled()) {
            defecto_->click();
            return true;
        }
        return false;
    }

private:
    QWidget* ventana_;
    QPointer<QAbstractButton> defecto_, cancelar_;
};

}  // namespace

void TeclasDeVentana(QWidget* ventana, QAbstractButton* porDefecto, QAbstractButton* cancelar)
{
    ventana->installEventFilter(new Teclas(ventana, porDefecto, cancelar));
}
