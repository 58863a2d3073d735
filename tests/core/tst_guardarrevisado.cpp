// The save of an edited row that checks the store again in its unit: a key
// typed over to another row, and the columns other workstations move
// (cost and stock here) left alone or typed over.
#include "Prueba.h"
#include "TestStore.h"
#include "mFunciones.h"
#include "textfmt.h"

#include <QtTest>

using Estado = ResultadoGuardar::Estado;
Q_DECLARE_METATYPE(Estado)

namespace {

constexpr int kCosto = 2, kCantidad = 7;

const QString kConflicto = "Error No: 3197. Otra estación de trabajo cambió o eliminó este registro después de que usted lo "
                           "abrió, y sus cambios no se guardaron para no borrar los de ella. Abra el registro de nuevo y "
                           "repita sus cambios";

const QString kOtra = "UPDATE ARTICULOS SET %1 WHERE codigo_art = '300'";

void articulo(const teststore::Target& t, const QString& codigo, const QString& costo, int cantidad)
{
    teststore::execRaw(t, QStringLiteral("INSERT INTO ARTICULOS (codigo_art, descripcion_art, precio_compra, impuesto, "
                                         "cantidad, tipo_art) VALUES ('%1', 'ART %1', %2, 16, %3, 'FISICO')")
                              .arg(codigo, costo)
                              .arg(cantidad));
}

}  // namespace

class TstGuardarRevisado : public Prueba {
    Q_OBJECT
private slots:
    void revision_data()
    {
        // What another workstation stores between the load and the save, what
        // this one types (empty: the box as loaded), what the save gives
        // (which of cost and stock moved, and to what) and the row it leaves.
        columnas<QString, QString, QString, QString, Estado, int, QString, QString, int>(
            "otraEstacion", "codigo", "costo", "cantidad", "estado", "movida", "ahora", "costoGuardado", "cantidadGuardada");
        const QString no, cantidad9 = kOtra.arg("cantidad = 9"), costo11 = kOtra.arg("precio_compra = 11");
        // Written back as shown, this cost would lose its last digits.
        const QString costoLargo = kOtra.arg("precio_compra = 10.123456789012345");
        const QString borrado = "DELETE FROM ARTICULOS WHERE codigo_art = '300'";
        QTest::newRow("nada movido")                << no << no << no << no << Estado::Guardado << -1 << no << "10.5" << 15;
        QTest::newRow("existencia movida, dejada")  << cantidad9 << no << no << no << Estado::Guardado << -1 << no << "10.5" << 9;
        QTest::newRow("costo movido, dejado")       << costoLargo << no << no << no << Estado::Guardado << -1 << no
                                                    << "10.123456789012345" << 15;
        QTest::newRow("existencia tecleada")        << no << no << no << "20" << Estado::Guardado << -1 << no << "10.5" << 20;
        QTest::newRow("existencia tecleada, movida") << cantidad9 << no << no << "20" << Estado::Movido << 1 << "9" << "10.5" << 9;
        QTest::newRow("costo tecleado, movido")     << costo11 << no << "12" << no << Estado::Movido << 0 << "11" << "11" << 15;
        QTest::newRow("código de otro artículo")    << no << "301" << no << no << Estado::Duplicado << -1 << no << "10.5" << 15;
        QTest::newRow("borrado en otra estación")   << borrado << no << no << no << Estado::Fallo << -1 << no << no << 0;
    }
    void revision()
    {
        QFETCH(QString, otraEstacion);
        QFETCH(QString, codigo);
        QFETCH(QString, costo);
        QFETCH(QString, cantidad);
        QFETCH(Estado, estado);
        QFETCH(int, movida);
        QFETCH(QString, ahora);
        QFETCH(QString, costoGuardado);
        QFETCH(int, cantidadGuardada);
        TESTSTORE_OPEN_FRESH(t);
        articulo(t, "300", "10.5", 15);
        articulo(t, "301", "7", 3);

        // Loaded as the article window loads it: the boxes show the row's
        // texts, and cost and stock are left to the re-check.
        ado::Recordset rs;
        rs.Open("Select * From ARTICULOS Where codigo_art = '300'", Conexion());
        FilaCargada fila = LeerFila(rs);
        fila[kCosto].reset();
        fila[kCantidad].reset();
        QStringList cargado;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cargado << rs.Fields(i).Text();
        rs.Close();
        ValoresCajas valores(cargado.begin(), cargado.end());
        valores[1] = QStringLiteral("NUEVA");
        if (!codigo.isEmpty())
            valores[0] = codigo;
        if (!costo.isEmpty())
            valores[kCosto] = costo;
        if (!cantidad.isEmpty())
            valores[kCantidad] = cantidad;
        if (!otraEstacion.isEmpty())
            teststore::execRaw(t, otraEstacion);

        const QString typed = *valores[0];
        RevisionGuardar r;
        if (typed != cargado[0])
            r.otro = "Select codigo_art From ARTICULOS Where codigo_art = " + SqlStr(typed);
        r.actual = "Select precio_compra, cantidad From ARTICULOS Where codigo_art = " + SqlStr(typed);
        r.columnas = {kCosto, kCantidad};
        r.cargado = cargado;
        const ResultadoGuardar res =
            GuardarRevisado(valores, "Select * From ARTICULOS Where codigo_art = " + SqlStr(typed), 1, fila, r);

        QCOMPARE(res.estado, estado);
        QCOMPARE(res.movida, movida);
        QCOMPARE(res.ahora, ahora);
        // A refusal is the caller's to tell; a failure has been told.
        QCOMPARE(msgtest::texts(), estado == Estado::Fallo ? QStringList{kConflicto} : QStringList());
        // Nothing else of the row is written unless it was saved.
        const auto filas = teststore::rowsRaw(t, "SELECT descripcion_art, precio_compra, cantidad FROM ARTICULOS "
                                                 "WHERE codigo_art = '300'");
        if (estado == Estado::Fallo) {
            QVERIFY(filas.isEmpty());
            return;
        }
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0]["descripcion_art"].toString(), estado == Estado::Guardado ? QString("NUEVA") : QString("ART 300"));
        // Exactly: a cost rounded on its way back is a changed cost.
        QVERIFY2(filas[0]["precio_compra"].toDouble() == costoGuardado.toDouble(),
                 qPrintable(QString::number(filas[0]["precio_compra"].toDouble(), 'g', 17)));
        QCOMPARE(filas[0]["cantidad"].toInt(), cantidadGuardada);
        const auto otro = teststore::rowsRaw(t, "SELECT descripcion_art, cantidad FROM ARTICULOS WHERE codigo_art = '301'");
        QCOMPARE(otro[0]["descripcion_art"].toString(), QString("ART 301"));
        QCOMPARE(otro[0]["cantidad"].toInt(), 3);
        // Saved, the result holds the values as written.
        if (estado == Estado::Guardado) {
            QCOMPARE(res.valores.value(kCantidad).value_or(QString()).toInt(), cantidadGuardada);
            QCOMPARE(res.valores.value(kCosto).value_or(QString()).toDouble(), costoGuardado.toDouble());
        }
    }
};

QTEST_GUILESS_MAIN(TstGuardarRevisado)

#include "tst_guardarrevisado.moc"
