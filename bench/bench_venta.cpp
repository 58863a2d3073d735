// Applying a sale of 50 lines through the sales window's apply, against the
// same rows written with plain prepared statements in one transaction, in
// the same run, on an empty store and on one that holds 1,000,000 earlier
// invoices and 100,000 articles; and the article look-up of a line entered.
// Prints the median times, their ratio and the aims, and on the server the
// statements each sends. SQLite always; MariaDB too when
// TARVIK_MARIADB_HOST/PORT name a server.
// Aim: the apply within 1.5x the plain statements on both stores (and
// under 50 ms on the server's used store).
#include "BenchStores.h"
#include "ListView.h"
#include "TestStore.h"
#include "fRecibirDinero.h"
#include "fVentas.h"
#include "mNumeracionNCF.h"
#include "mSubRutinas_facturas.h"
#include "mFuncionesCajas.h"
#include "mInventario.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const int kLineas = 50;
const int kVueltas = 21;
const int kArticulos = 100000;
const int kAnteriores = 1000000;

void check(QSqlQuery& q, bool ok)
{
    if (!ok) {
        std::fprintf(stderr, "SQL failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

// The statements the server has taken from this connection so far; -1 on
// the local file.
long sentencias(QSqlDatabase db)
{
    if (db.driverName() == "QSQLITE")
        return -1;
    QSqlQuery q(db);
    check(q, q.exec("SHOW SESSION STATUS LIKE 'Questions'"));
    q.next();
    return q.value(1).toLongLong();
}

double mediana(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The sale as the window holds it after its lines were entered.
std::unique_ptr<fVentas> venta()
{
    auto w = std::make_unique<fVentas>();
    gModoFormulario = 2;
    w->AbrirNueva();
    w->ComboNcf->setCurrentIndex(1);
    w->ComboNcf_Click();
    for (int i = 0; i < kLineas; ++i) {
        LineaFactura l;
        l.codigo_art = QString("B%1").arg(i);
        l.descripcion_art = QString("ARTICULO B%1").arg(i);
        l.cantidad = 1;
        l.valor_unitario = 100;
        l.impuesto = 18;
        l.SubTotal = 118;
        l.precio_compra = 60;
        AgregarLineaALista(w->lvwFactura, l);
    }
    w->CalcularTotales();
    SetBoxText(w->txt[enc::Abono], "1000");  // leaves a balance: the payment row too
    return w;
}

// One read of sql with its values, prepared as the plain statements are.
void leer(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    check(q, q.prepare(sql));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    check(q, q.exec());
    while (q.next()) {
    }
}

// The sale's rows written with plain prepared statements in one
// transaction; with revisiones, also the reads the apply makes besides its
// writes (the client, user, articles and number before the questions; the
// company, number, NCF range and NCF under the company's lock; the two
// counters it raises), the engine's floor for what the apply must send.
double plano(QSqlDatabase db, int numero, int& ncf, bool revisiones = false)
{
    QElapsedTimer t;
    t.start();
    const QString suNcf = TextoNCF("P01", ncf + 1);
    if (revisiones) {
        leer(db, "SELECT codigo_cli FROM CLIENTES WHERE codigo_cli = ?", {"0"});
        leer(db, "SELECT codigo_usu FROM usuarios WHERE codigo_emp = ? AND codigo_usu = ?", {1, "1"});
        QStringList marcas;
        QVariantList codigos;
        for (int i = 0; i < kLineas; ++i) {
            marcas << "?";
            codigos << QString("P%1").arg(i);
        }
        leer(db, "SELECT codigo_art FROM ARTICULOS WHERE codigo_art IN (" + marcas.join(", ") + ")", codigos);
        leer(db, "SELECT codigo_fac FROM Ventas WHERE codigo_fac = ? AND codigo_emp = ?", {numero, 1});
    }
    db.transaction();
    if (revisiones) {
        leer(db, "SELECT codigo_emp FROM empresas WHERE codigo_emp = ?", {1});
        leer(db, "SELECT codigo_fac FROM Ventas WHERE codigo_fac = ? AND codigo_emp = ?", {numero, 1});
        leer(db, "SELECT consecutivo, prefijo, desde, hasta FROM ncfs WHERE id_sucursal = ? AND id = ?", {"9", 2});
        leer(db, "SELECT codigo_fac FROM Ventas WHERE codigo_emp = ? AND ncf = ?", {1, suNcf});
    }
    QSqlQuery q(db);
    check(q, q.prepare("INSERT INTO Ventas VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    ++ncf;
    const QVariantList h{numero, "0", QDate::currentDate(), "CONTADO", 5000.0, 900.0, 0.0, 1000.0, 4900.0, 5900.0, "", "Sin Cancelar",
                         QDate::currentDate(), 1, "1", suNcf};
    for (const auto& v : h)
        q.addBindValue(v);
    check(q, q.exec());
    QSqlQuery d(db), a(db), k(db), u(db);
    check(d, d.prepare("INSERT INTO Detalles_FacVen VALUES (?,?,?,?,?,?,?,?,?)"));
    check(a, a.prepare("SELECT precio_compra, cantidad FROM ARTICULOS WHERE codigo_art = ?"));
    check(k, k.prepare("INSERT INTO Kardex VALUES (?,?,?,?,?,?,?)"));
    check(u, u.prepare("UPDATE ARTICULOS SET cantidad = ? WHERE codigo_art = ?"));
    for (int i = 0; i < kLineas; ++i) {
        const QString c = QString("P%1").arg(i);
        for (const QVariant& v : QVariantList{numero, 1, c, "ARTICULO " + c, 1, 100.0, 18, 118.0, 60.0})
            d.addBindValue(v);
        check(d, d.exec());
        a.addBindValue(c);
        check(a, a.exec());
        a.next();
        const int nueva = a.value(1).toInt() - 1;
        a.finish();
        for (const QVariant& v : QVariantList{c, QDate::currentDate(), "Factura De Venta", "-", "1", nueva, 60.0})
            k.addBindValue(v);
        check(k, k.exec());
        u.addBindValue(nueva);
        u.addBindValue(c);
        check(u, u.exec());
    }
    QSqlQuery p(db);
    check(p, p.prepare("INSERT INTO Fact_xCobrar VALUES (?,?,?,?,?)"));
    for (const QVariant& v : QVariantList{numero, 1, 1000.0, QDate::currentDate(), 1})
        p.addBindValue(v);
    check(p, p.exec());
    if (revisiones) {
        leer(db, "SELECT consecutivo_compra FROM empresas WHERE codigo_emp = ?", {1});
        leer(db, "SELECT consecutivo FROM ncfs WHERE id_sucursal = ? AND id = ?", {"9", 2});
    }
    check(p, p.exec(QString("UPDATE empresas SET consecutivo_compra = %1 WHERE codigo_emp = 1").arg(numero)));
    check(p, p.exec(QString("UPDATE ncfs SET hasta = hasta WHERE id = 2")));
    db.commit();
    return t.nsecsElapsed() / 1e6;
}

// The lines' stock movements by themselves, as the apply books them.
double soloMovimientos()
{
    ado::Connection& cn = Conexion();
    QElapsedTimer t;
    t.start();
    cn.BeginTrans();
    for (int i = 0; i < kLineas; ++i)
        MoverArticulo(QString("B%1").arg(i), 1, 60, SalidaArticulos(), "Prueba", OrigenMovimiento::Venta);
    cn.CommitTrans();
    return t.nsecsElapsed() / 1e6;
}

// A store used for years: earlier invoices over ten years with their own
// NCF series, in statements of 500 rows, and the catalogue of articles.
void llenar(QSqlDatabase db)
{
    bench::seedArticles(db, kArticulos);
    db.transaction();
    QSqlQuery q(db);
    const QDate desde(2015, 1, 1);
    for (int primera = 1; primera <= kAnteriores; primera += 500) {
        QStringList filas;
        for (int i = primera; i < primera + 500 && i <= kAnteriores; ++i) {
            const QString f = desde.addDays(i / 280).toString("''yyyy-MM-dd''");
            filas << QString("(%1,'0',%2,'CONTADO',100,18,0,118,0,118,'','Cancelada',%2,1,'1','%3')").arg(i).arg(f, TextoNCF("E01", i));
        }
        check(q, q.exec("INSERT INTO Ventas VALUES " + filas.join(',')));
    }
    check(q, q.exec(QString("UPDATE empresas SET consecutivo_venta = %1 WHERE codigo_emp = 1").arg(kAnteriores)));
    db.commit();
    bench::settleStatistics(db, {"ARTICULOS", "Ventas"});
}

// The look-up of the article of a line entered, through the layer and by
// the key with a plain prepared statement.
void busqueda(const QString& motor, QSqlDatabase db)
{
    QVector<double> capa, directo;
    QSqlQuery q(db);
    check(q, q.prepare("SELECT codigo_art, cantidad, stock_minimo FROM ARTICULOS WHERE codigo_art = ?"));
    for (int i = 0; i < kVueltas * 5; ++i) {
        const QString c = QString::number(7500000000000LL + (i * 7919) % kArticulos);
        QElapsedTimer reloj;
        reloj.start();
        if (!AbrirRecordset("select codigo_art, cantidad, stock_minimo from articulos where Articulos.CODIGO_ART like " + SqlStr(c))
            || gRecordset->RecordCount() != 1) {
            std::fprintf(stderr, "look-up failed\n");
            std::exit(1);
        }
        capa << reloj.nsecsElapsed() / 1e6;
        reloj.restart();
        q.addBindValue(c);
        check(q, q.exec());
        q.next();
        q.finish();
        directo << reloj.nsecsElapsed() / 1e6;
    }
    std::printf("%-8s article look-up of a line on %d articles: layer %.3f ms, plain by key %.3f ms\n", qPrintable(motor), kArticulos,
                mediana(capa), mediana(directo));
}

void correr(const QString& motor, bool usado)
{
    qputenv("TARVIK_TEST_ENGINE", motor.toLatin1());
    const teststore::Target t = teststore::openFresh();
    if (usado)
        llenar(Conexion().database());
    gCodigoEmp = "1";
    gCodigoUsu = "1";
    for (const char* prefijo : {"B", "P"})
        for (int i = 0; i < kLineas; ++i)
            teststore::execRaw(t, QString("INSERT INTO ARTICULOS (codigo_art, descripcion_art, precio_compra, impuesto, precio_venta1, "
                                          "precio_venta2, precio_venta3, cantidad, stock_minimo, stock_maximo) VALUES "
                                          "('%1%2', 'ARTICULO', 60, 18, 100, 90, 80, 30000, 0, 0)")
                                      .arg(prefijo)
                                      .arg(i));
    teststore::execRaw(t, "INSERT INTO ncfs (descripcion, prefijo, desde, hasta, consecutivo, id_sucursal) VALUES ('Final', 'B01', 1, 99999, 0, '1')");
    teststore::execRaw(t, "INSERT INTO ncfs (descripcion, prefijo, desde, hasta, consecutivo, id_sucursal) VALUES ('Plano', 'P01', 1, 99999, 0, '9')");

    QVector<double> ventana, directo, revisado, dialogo, movimientos;
    int ncf = 0;
    long enviadasVentana = 0, enviadasPlano = 0;
    // The plain statements of one round, and the statements they sent.
    auto conPlano = [&](int i) {
        const long antes = sentencias(Conexion().database());
        directo << plano(Conexion().database(), 5000000 + i, ncf);
        enviadasPlano = sentencias(Conexion().database()) - antes - 1;
    };
    for (int i = 0; i < kVueltas; ++i) {
        auto w = venta();
        // The clerk presses the button on a window at rest: what entering
        // the lines (and the last round) left for the event loop is done
        // before, not in the dialog's loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        // The two take turns at going first.
        if (i % 2)
            conPlano(i);
        // The window's apply with its checks and questions; the cash
        // dialog is answered at once.
        const long antes = sentencias(Conexion().database());
        QElapsedTimer reloj;
        reloj.start();
        if (!w->bAplicar_Click()) {
            std::fprintf(stderr, "apply failed: %s\n", qPrintable(msgtest::texts().join(" | ")));
            std::exit(1);
        }
        ventana << reloj.nsecsElapsed() / 1e6;
        enviadasVentana = sentencias(Conexion().database()) - antes - 1;
        if (i % 2 == 0)
            conPlano(i);
        revisado << plano(Conexion().database(), 6000000 + i, ncf, true);
        reloj.restart();
        fRecibirDinero::Mostrar("10");
        dialogo << reloj.nsecsElapsed() / 1e6;
        movimientos << soloMovimientos();
    }
    const double mv = mediana(ventana), md = mediana(directo);
    // The ratio of each round's pair, which ran back to back: a slow
    // moment of the disk weighs on both sides of it.
    QVector<double> razones, pisos;
    for (int i = 0; i < ventana.size(); ++i) {
        razones << ventana[i] / directo[i];
        pisos << (revisado[i] + dialogo[i]) / directo[i];
    }
    const double razon = mediana(razones), piso = mediana(pisos);
    const double mc = mediana(dialogo), mm = mediana(movimientos);
    const bool servidor = motor == "mariadb";
    const bool cumple = razon <= 1.5 && (!servidor || !usado || mv < 50);
    std::printf("%-8s %s: apply of %d lines through fVentas: median %.1f ms; plain prepared statements: %.1f ms; ratio %.2f "
                "(median of the rounds' ratios; aim <= 1.5%s) %s\n"
                "         of which the cash dialog (shown and answered): %.1f ms; the stored part alone: ratio %.2f\n"
                "         floor: the plain statements with the apply's own reads %.1f ms, and the dialog: ratio %.2f\n"
                "         the %d stock movements alone (ActualizarInventario's unit, one transaction): %.1f ms\n",
                qPrintable(motor), usado ? "store with 1,000,000 invoices and 100,000 articles" : "empty store", kLineas, mv, md,
                razon, servidor && usado ? ", under 50 ms" : "", cumple ? "met" : "NOT MET", mc, (mv - mc) / md, mediana(revisado), piso,
                kLineas, mm);
    if (servidor)
        std::printf("         statements sent to the server: the apply %ld, the plain ones %ld\n", enviadasVentana, enviadasPlano);
    if (usado)
        busqueda(motor, Conexion().database());
    Conexion().Close();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    msgtest::install();
    fRecibirDinero::alMostrar = [](fRecibirDinero& d) {
        d.tEfectivo->setText(d.tTotal->text());
        d.bCerrar->click();
    };
    for (bool usado : {false, true}) {
        correr("sqlite", usado);
        if (!teststore::serverHost().isEmpty())
            correr("mariadb", usado);
    }
    if (teststore::serverHost().isEmpty())
        std::printf("mariadb  skipped: TARVIK_MARIADB_HOST/PORT not set\n");
    return 0;
}
