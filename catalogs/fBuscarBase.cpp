/*
 * Builds the shared frame of the search dialogs: a menu bar with "Acerca de ...", a body holding
 * the criteria group and the result list, and a status bar, all placed again on every resize. A
 * derived dialog first creates its criteria boxes in Frame1 and labels each through Etiqueta, then
 * calls Botones, then Lista. Lista needs both the buttons and the boxes to exist, because it sets
 * the tab order and wires Enter in every line edit of Frame1 to bBuscar. Clicks and double-clicks
 * go to bBuscar_Click, bRestaurar_Click and lvw_DblClick, which the derived dialog supplies.
 */
#include "fBuscarBase.h"

#include "ListView.h"
#include "StatusBar.h"
#include "fAcercaDe.h"
#include "mFormularios.h"
#include "mFuncionesCajas.h"
#include "mSubRutinas.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// A double-click on the list's blank part is a double-click on the list
// too; one on a row comes through the list's own signal.
class DobleClicEnBlanco : public QObject {
public:
    // Parented to the list, so it is deleted with it.
    DobleClicEnBlanco(ListView* lvw, fBuscarBase* dialogo) : QObject(lvw), lvw_(lvw), dialogo_(dialogo) {}
    // Always returns false, so the view still handles every event. That includes a double-click on
    // a row, which the view reports through itemDblClick; a row therefore never reaches
    // lvw_DblClick twice.
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The filter sits on the viewport, so the event position is already in the viewport
        // coordinates that indexAt expects.
        if (e->type() == QEvent::MouseButtonDblClick
            && !lvw_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid())
            dialogo_->lvw_DblClick();
        return false;
    }
private:
    ListView* lvw_;
    fBuscarBase* dialogo_;
};

}  // namespace

fBuscarBase::fBuscarBase(const QString& nombre, const QString& caption, int anchoTw, int altoTw)
{
    setObjectName(nombre);
    setWindowTitle(caption);

    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    // Not native, so the bar stays inside the widget where resizeEvent can place it.
    menu->setNativeMenuBar(false);
    mnuAcercaDe = menu->addAction(QStringLiteral("Acerca de ..."));
    mnuAcercaDe->setObjectName(QStringLiteral("mnuAcercaDe"));
    connect(mnuAcercaDe, &QAction::triggered, this, [] { MostrarAcercaDe(); });

    cuerpo_ = new QWidget(this);
    Frame1 = new QGroupBox(cuerpo_);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    sb = new StatusBar(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setSizeGripEnabled(false);

    // A throwaway menu bar is measured and its height is added to Tw(altoTw). resizeEvent later
    // takes the bar's height back out, so the body and status bar share Tw(altoTw) between them.
    diseno_ = QSize(Tw(anchoTw), Tw(altoTw) + QMenuBar().sizeHint().height());
    resize(diseno_);
}

void fBuscarBase::Botones(int left, int width, int topBuscar, int topRestaurar, int topCerrar)
{
    auto boton = [&](const char* nombre, const QString& caption, int top) {
        auto* b = new QPushButton(caption, cuerpo_);
        b->setObjectName(QString::fromLatin1(nombre));
        // Off, so a focused button does not take Enter as the default; Enter in a criterion
        // reaches bBuscar through the connection made in Lista.
        b->setAutoDefault(false);
        ColocarTw(b, left, top, width, 345);
        return b;
    };
    bBuscar = boton("bBuscar", QStringLiteral("Buscar Ahora"), topBuscar);
    bRestaurar = boton("bRestaurar", QStringLiteral("Restaurar Todo"), topRestaurar);
    bCerrar = boton("bCerrar", QStringLiteral("Cerrar"), topCerrar);
    connect(bBuscar, &QPushButton::clicked, this, [this] { bBuscar_Click(); });
    connect(bRestaurar, &QPushButton::clicked, this, [this] { bRestaurar_Click(); });
    connect(bCerrar, &QPushButton::clicked, this, [this] { bCerrar_Click(); });
    // Passes no default button, where fDatosTercero passes one, and puts bCerrar in the second
    // button's place.
    TeclasDeVentana(this, nullptr, bCerrar);
}

// Must follow Botones and the creation of every criterion box: the tab order names the three
// buttons, and only line edits already in Frame1 get their Enter wired.
void fBuscarBase::Lista(int left, int top, int width, int height, const QStringList& titulos, const QVector<int>& anchos)
{
    lvw = new ListView(cuerpo_);
    lvw->setObjectName(QStringLiteral("lvw"));
    lvw->setColumns(titulos, anchos);
    ColocarTw(lvw, left, top, width, height);
    connect(lvw, &ListView::itemDblClick, this, [this](int) { lvw_DblClick(); });
    // Through this filter, only a double-click on blank space reaches lvw_DblClick.
    lvw->viewport()->installEventFilter(new DobleClicEnBlanco(lvw, this));
    // The list comes last: criteria, buttons, list.
    OrdenDeTabulacion({Controles(Frame1), {bBuscar, bRestaurar, bCerrar}, {lvw}});
    // Enter in a criterion searches, as "Buscar Ahora" does.
    for (QLineEdit* criterio : Frame1->findChildren<QLineEdit*>())
        connect(criterio, &QLineEdit::returnPressed, bBuscar, &QPushButton::click);
}

void fBuscarBase::Etiqueta(const QString& texto, QWidget* caja)
{
    auto* l = new QLabel(texto, caja->parentWidget());
    l->adjustSize();
    // One pixel above the box with left edges aligned; AjustarEtiquetas may later shrink the font
    // and place the label again.
    l->move(caja->x(), caja->y() - l->height() - 1);
    // Kept so that AjustarEtiquetas can find each label's box and that box's neighbours.
    etiquetas_.append({l, caja});
}

void fBuscarBase::AjustarEtiquetas()
{
    // Each label's room runs from its box's left edge to 4 pixels short of the nearest box to its
    // right on about the same row (tops closer than the box's height), or else of the parent's
    // right edge. Example: boxes at x=65 and x=213 on one row give the first label 213-4-65 = 144
    // pixels.
    for (const auto& [l, caja] : etiquetas_) {
        int limite = caja->parentWidget()->width() - 4;
        for (const auto& par : etiquetas_) {
            QWidget* otra = par.second;
            if (otra != caja && qAbs(otra->y() - caja->y()) < caja->height() && otra->x() > caja->x())
                limite = qMin(limite, otra->x() - 4);
        }
        const int ancho = limite - caja->x();
        QFont f = l->font();
        // Shrinks half a point at a time and stops at 6 points even if the text still does not
        // fit; a font sized in pixels reports -1 points, so it is left as it is.
        while (l->sizeHint().width() > ancho && f.pointSizeF() > 6) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            l->setFont(f);
        }
        l->adjustSize();
        l->move(caja->x(), caja->y() - l->height() - 1);
    }
}

void fBuscarBase::bCerrar_Click() { CerrarVentana(this); }

void fBuscarBase::Cerrar() { CerrarVentana(this); }

QString fBuscarBase::CodigoSeleccionado() const
{
    const int i = lvw->selectedIndex();
    // An index of 0 or below counts as no selection and gives an empty code; HaySeleccion uses the
    // same test.
    return i > 0 ? lvw->text(i) : QString();
}

bool fBuscarBase::HaySeleccion()
{
    if (lvw->selectedIndex() > 0)
        return true;
    // The message box takes the dialog's title as its caption.
    MsgBox(QStringLiteral("No hay elemento seleccionado para efectuar esta acción."), MsgStyle::Exclamation, windowTitle());
    return false;
}

// On success numero gets the trimmed text. On failure numero is left untouched and the error is
// reported through Err and ControlErrores.
bool fBuscarBase::Numero(const QString& texto, const QString& nombre, QString& numero)
{
    if (IsPlainNumber(texto)) {
        numero = texto.trimmed();
        return true;
    }
    // The number the store would give a statement it cannot read: a type
    // mismatch.
    Err.Set(ado::err::Mismatch, QStringLiteral("El criterio \"") + nombre
                    + QStringLiteral("\" debe ser un número escrito con cifras y punto decimal: ") + texto);
    ControlErrores();
    return false;
}

void fBuscarBase::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int mh = menu->sizeHint().height();
    menu->setGeometry(0, 0, width(), mh);
    const int h = sb->sizeHint().height();
    sb->setGeometry(0, height() - h, width(), h);
    cuerpo_->setGeometry(0, mh, width(), height() - mh - h);
    // lvw stays null until Lista runs.
    if (lvw)
        AjustarFormulario(sb, this, lvw);
}
