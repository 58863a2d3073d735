/*
 * Dialog that deletes a range of purchase or sales invoices for one company code. Three boxes
 * (from, to, company) are watched for focus loss, and a valid entry in any of them enables both
 * delete buttons. A delete click goes through the administrator gate, an irreversible-action
 * confirmation and a fresh check of all three boxes. Only then does EliminarFacturas build a
 * DELETE in gSQL and run it inside EnTransaccion, with failures reported by ControlErrores.
 * Mostrar reuses the single instance, resets it with Form_Load and runs it modally.
 */
#include "fRetiroRegistros.h"

#include "mUnidad.h"

#include "Twips.h"
#include "mAdministracion.h"
#include "mFormularios.h"
#include "mFuncionesCajas.h"
#include "mSesion.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

fRetiroRegistros::fRetiroRegistros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fRetiroRegistros"));
    setWindowTitle(QStringLiteral("Eliminación de Facturas y Movimientos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    setFixedSize(TwipsToPixels(7920, 1905));

    Frame1 = new QGroupBox(QStringLiteral("Eliminar Facturas de Compra y Facturas de Venta"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ColocarTw(Frame1, 120, 60, 7680, 1320);
    auto* linea = new QLabel(QStringLiteral("Digite el intervalo de facturas a eliminar"), Frame1);
    ColocarTw(linea, 120, 240, 4000, 240);

    // Both arrays use the same index: 0 is Desde, 1 is Hasta, 2 is the company code. The lefts
    // 2520, 4920 and 120 place the company box leftmost.
    const char* etiquetas[3] = {"Desde", "Hasta", "Código de la Empresa"};
    const int izquierda[3] = {2520, 4920, 120};
    // Created company, from, to: the tab order.
    for (int i : {2, 0, 1}) {
        auto* l = new QLabel(QString::fromUtf8(etiquetas[i]), Frame1);
        ColocarTw(l, izquierda[i], 540, 2300, 240);
        // Whatever the creation order, tEliminarFactura[0] is from, [1] is to and [2] is the
        // company; Form_Load and the click handler rely on these indices.
        tEliminarFactura[i] = new QLineEdit(Frame1);
        tEliminarFactura[i]->setObjectName(QStringLiteral("tEliminarFactura%1").arg(i));
        ColocarTw(tEliminarFactura[i], izquierda[i], 780, 2200, 315);
        // The filter is what lets eventFilter see each box's FocusOut.
        tEliminarFactura[i]->installEventFilter(this);
    }

    const QString textos[2] = {QStringLiteral("Eliminar Facturas de Compra"), QStringLiteral("Eliminar Facturas de Venta")};
    for (int i = 0; i < 2; ++i) {
        bEliminarFactura[i] = new QPushButton(textos[i], this);
        bEliminarFactura[i]->setObjectName(QStringLiteral("bEliminarFactura%1").arg(i));
        bEliminarFactura[i]->setAutoDefault(false);
        // Buttons sit at lefts 120 and 2580 with width 2400, leaving a 60-twip gap between them.
        ColocarTw(bEliminarFactura[i], 120 + i * 2460, 1440, 2400, 360);
        // Index 0 deletes purchases and 1 deletes sales: the handler passes Index == 1 as the
        // ventas flag.
        connect(bEliminarFactura[i], &QPushButton::clicked, this, [this, i] { bEliminarFactura_Click(i); });
    }
    lEmpresaActual = new QLabel(this);
    lEmpresaActual->setObjectName(QStringLiteral("lEmpresaActual"));
    ColocarTw(lEmpresaActual, 4320, 270, 3400, 240);
    bCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    bCerrar->setObjectName(QStringLiteral("bCerrar"));
    bCerrar->setAutoDefault(false);
    // As the dialog's default button, Cerrar is the one Enter presses.
    bCerrar->setDefault(true);
    ColocarTw(bCerrar, 6660, 1440, 1140, 360);
    connect(bCerrar, &QPushButton::clicked, this, &fRetiroRegistros::bCerrar_Click);
}

void fRetiroRegistros::Form_Load()
{
    lEmpresaActual->setText(QStringLiteral("Empresa Actual : ") + gNombreEmp);
    for (auto* t : tEliminarFactura)
        t->clear();
    for (auto* b : bEliminarFactura)
        b->setEnabled(false);
    tEliminarFactura[2]->setFocus();  // the company first, as the tab order goes
}

bool fRetiroRegistros::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        // Leaving the box for another control; not the window losing the
        // activation to a message box or another program.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            for (int i = 0; i < 3; ++i)
                if (o == tEliminarFactura[i] && isVisible())
                    tEliminarFactura_LostFocus(i);
    }
    // The event is always passed on, so the boxes still get their normal focus handling.
    return QDialog::eventFilter(o, e);
}

void fRetiroRegistros::tEliminarFactura_LostFocus(int Index)
{
    // The company box is bounded by kMaxCodigoEmpresa and the invoice boxes by kMaxNumeroFactura.
    const qint64 maximo = Index == 2 ? kMaxCodigoEmpresa : kMaxNumeroFactura;
    // A single valid box enables both buttons. An invalid one shows the message and leaves the
    // buttons as they are, which is why the click handler checks everything again.
    if (EsEnteroValido(tEliminarFactura[Index]->text(), maximo)) {
        for (auto* b : bEliminarFactura)
            b->setEnabled(true);
    } else {
        MsgBox(QStringLiteral("digite un código válido"));
    }
}

bool fRetiroRegistros::EliminarFacturas(bool ventas, const QString& desde, const QString& hasta, const QString& empresa)
{
    // Only checked numbers reach the statement.
    if (!EsEnteroValido(desde, kMaxNumeroFactura) || !EsEnteroValido(hasta, kMaxNumeroFactura)
        || !EsEnteroValido(empresa, kMaxCodigoEmpresa))
        return false;
    // For sales with "5", "8" and "2" this yields "Delete From ventas Where codigo_fac Between 5
    // And 8 And codigo_emp = 2". Between includes both ends, so invoices 5 through 8 go, and a
    // from value above the to value matches no row.
    gSQL = QStringLiteral("Delete From ") + (ventas ? QStringLiteral("ventas") : QStringLiteral("compras"))
           + QStringLiteral(" Where codigo_fac Between ") + desde + QStringLiteral(" And ") + hasta
           + QStringLiteral(" And codigo_emp = ") + empresa;
    // One unit: the headers with their lines and payments, or nothing.
    const bool hecho = EnTransaccion([](ado::Connection& cn) {
        // The lambda reads gSQL when the transaction runs, so gSQL must still hold this statement
        // at that point.
        ado::Recordset rs;
        rs.Open(gSQL, cn);
        return true;
    });
    // On failure the error check reports it, and the false result keeps the caller from showing
    // the success message.
    if (!hecho)
        ControlErrores();
    return hecho;
}

void fRetiroRegistros::bEliminarFactura_Click(int Index)
{
    // The gate comes before the confirmation, so a non-administrator is never asked.
    if (!PuertaAdministrador())
        return;
    // With no default answer, Enter does not confirm; any answer but Yes cancels.
    if (MsgBox(QStringLiteral("Esta operación es irreversible, se recomienda realizar copia de seguridad. Si continua, las "
                              "Facturas eliminadas no podrán ser recuperadas. Está seguro?"),
               MsgStyle::QuestionNoDefault)
        != MsgResult::Yes)
        return;
    // The texts are read only after confirmation, and each is checked against its own bound.
    const QString desde = tEliminarFactura[0]->text(), hasta = tEliminarFactura[1]->text(),
                  empresa = tEliminarFactura[2]->text();
    if (!EsEnteroValido(desde, kMaxNumeroFactura) || !EsEnteroValido(hasta, kMaxNumeroFactura)
        || !EsEnteroValido(empresa, kMaxCodigoEmpresa)) {
        MsgBox(QStringLiteral("digite un código válido"));
        return;
    }
    if (EliminarFacturas(Index == 1, desde, hasta, empresa))
        MsgBox(QStringLiteral("Se han eliminado todas las Facturas seleccionadas"), MsgStyle::Information);
}

// reject ends the modal exec started in Mostrar.
void fRetiroRegistros::bCerrar_Click() { reject(); }

void fRetiroRegistros::Mostrar(QWidget* parent)
{
    // Ventana hands back the single instance; if it is already showing, a second call returns at
    // once.
    fRetiroRegistros& w = Ventana<fRetiroRegistros>();
    if (w.isVisible())
        return;
    // Reparents only to a different parent, keeping the dialog flags.
    if (parent && w.parentWidget() != parent)
        w.setParent(parent, w.windowFlags());
    // Each showing clears the boxes, disables the buttons and refreshes the company caption.
    w.Form_Load();
    QPointer<fRetiroRegistros> guard(&w);
    if (alMostrar)
        QTimer::singleShot(0, &w, [&w] { alMostrar(w); });
    w.exec();
    if (guard)
        CerrarVentana(guard);
}
