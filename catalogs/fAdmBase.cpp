/*
 * Builds the common frame of the list windows: a non-native menu bar on top, a status bar at the
 * bottom, and a body widget between them that holds the list view, the picture buttons and the
 * finder box. Button clicks and list double-clicks both end in Despachar, with the button's
 * caption or "Propiedades", so a derived window handles every command in one place. The list is
 * filled by cargarListView, from alActivar on activation or from the first showEvent when the
 * window has no QMdiSubWindow parent. Controls added through Boton and Buscador must exist before
 * the first show, when the tab order is set once.
 */
#include "fAdmBase.h"

#include "ListView.h"
#include "StatusBar.h"
#include "fAcercaDe.h"
#include "mSubRutinas.h"
#include "msgbox.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QStyle>
#include <QToolButton>
#include <QStatusBar>

fAdmBase::fAdmBase(const QString& nombre, const QString& caption, int anchoTw, int altoTw)
{
    setObjectName(nombre);
    setWindowTitle(caption);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    menu->setNativeMenuBar(false);

    cuerpo_ = new QWidget(this);
    lvw = new ListView(cuerpo_);
    lvw->setObjectName(QStringLiteral("lvw"));
    sb = new StatusBar(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setSizeGripEnabled(false);

    // Any double-clicked row is handled as the Propiedades command; the row index the signal
    // passes is ignored.
    connect(lvw, &ListView::itemDblClick, this, [this](int) { Despachar(QStringLiteral("Propiedades")); });
    // The design height adds a default menu bar's hinted height, since the menu sits above the
    // body; sizeHint reports this same size.
    diseno_ = QSize(Tw(anchoTw), Tw(altoTw) + QMenuBar().sizeHint().height());
    resize(diseno_);
    VigilarActivacion(this);
}

static QIcon Dibujo(const QString& caption)
{
    // Built once; a caption not listed here, or spelled differently, gets the plain file icon.
    static const QHash<QString, QStyle::StandardPixmap> dibujos = {
        {QStringLiteral("Nuevo"), QStyle::SP_FileIcon},
        {QStringLiteral("Propiedades"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("Eliminar"), QStyle::SP_TrashIcon},
        {QStringLiteral("Recargar"), QStyle::SP_BrowserReload},
        {QStringLiteral("Salir"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("Por Cobrar"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("Por Pagar"), QStyle::SP_DialogApplyButton},
    };
    return QApplication::style()->standardIcon(dibujos.value(caption, QStyle::SP_FileIcon));
}

QToolButton* fAdmBase::Boton(int index, const QString& caption, int left, int top, int width, int height)
{
    auto* b = new QToolButton(cuerpo_);
    b->setText(caption);
    b->setIcon(Dibujo(caption));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setObjectName(QStringLiteral("cmd%1").arg(index));
    // Tab focus only: a mouse click on a button leaves the focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    ColocarTw(b, left, top, width, height);
    // Reusing an index replaces the map entry, but the earlier button stays on the body.
    cmd[index] = b;
    // The caption is read at click time, so changing a button's text changes the command it
    // dispatches.
    connect(b, &QToolButton::clicked, this, [this, b] { Despachar(b->text()); });
    return b;
}

void fAdmBase::Buscador(const QString& nombre, const QString& etiqueta, int lblLeft, int left, int width)
{
    lbl = new QLabel(etiqueta, cuerpo_);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->adjustSize();
    lbl->move(Tw(lblLeft), Tw(960));
    tCodigo = new QLineEdit(cuerpo_);
    tCodigo->setObjectName(nombre);
    // An access key in the caption ("&nombre") takes the focus to the box.
    lbl->setBuddy(tCodigo);
    ColocarTw(tCodigo, left, 930, width, 315);
    // The label's text runs wider on this screen font: the box follows it.
    if (lbl->x() + lbl->width() + 4 > tCodigo->x())
        tCodigo->move(lbl->x() + lbl->width() + 4, tCodigo->y());
    // Finds within the list as it stands: no filter, no reload.
    connect(tCodigo, &QLineEdit::textChanged, this, [this](const QString& t) {
        // An empty list has nothing to search.
        if (lvw->count() < 1)
            return;
        // A result of 0 counts as no match and keeps the current selection, just as
        // CodigoSeleccionado treats index 0 as no row.
        if (int i = lvw->find(t))
            lvw->select(i);
    });
}

QAction* fAdmBase::Item(QMenu* m, const QString& nombre, const QString& texto)
{
    QAction* a = m->addAction(texto);
    a->setObjectName(nombre);
    return a;
}

void fAdmBase::MenuAyuda()
{
    QMenu* ayuda = menu->addMenu(QStringLiteral("Ay&uda"));
    QAction* acerca = Item(ayuda, QStringLiteral("mnuAcercaDe"), QStringLiteral("&Acerca de..."));
    connect(acerca, &QAction::triggered, this, [] { MostrarAcercaDe(); });
}

QString fAdmBase::CodigoSeleccionado() const
{
    const int i = lvw->selectedIndex();
    // An index of 0 or below means no row is selected and gives an empty code.
    return i > 0 ? lvw->text(i) : QString();
}

bool fAdmBase::HaySeleccion() const { return lvw->selectedIndex() > 0; }

void fAdmBase::SinSeleccion(const QString& texto)
{
    MsgBox(texto, MsgStyle::Exclamation);
}

void fAdmBase::alActivar() { cargarListView(); }

void fAdmBase::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The three parts are laid out by hand: the menu across the top at its hinted height, the
    // status bar across the bottom, and the body taking the height left between them.
    const int mh = menu->sizeHint().height();
    menu->setGeometry(0, 0, width(), mh);
    const int h = sb->sizeHint().height();
    sb->setGeometry(0, height() - h, width(), h);
    cuerpo_->setGeometry(0, mh, width(), height() - mh - h);
    // The list keeps a fixed top inside the body, below the finder row (930 plus 315);
    // AjustarFormulario then works from the status bar, the window and the list.
    lvw->move(0, Tw(1275));
    AjustarFormulario(sb, this, lvw);
}

void fAdmBase::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show sets the tab order and may load the list; later shows do nothing more.
    if (mostrada_)
        return;
    mostrada_ = true;
    // The buttons exist only once the member's constructor has run.
    OrdenDeTabulacion({Controles(cuerpo_)});
    // Outside the workspace there is no activation to wait for.
    if (!qobject_cast<QMdiSubWindow*>(parentWidget()))
        cargarListView();
}

void fAdmBase::keyPressEvent(QKeyEvent* e)
{
    // Escape acts as the cancel button only once a derived window has set botonCancelar; otherwise
    // the key goes on to QWidget.
    if (e->key() == Qt::Key_Escape && botonCancelar) {
        botonCancelar->click();
        return;
    }
    QWidget::keyPressEvent(e);
}
