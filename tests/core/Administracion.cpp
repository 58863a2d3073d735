/*
 * Builds fixtures for the administration tests by writing rows straight into the store with
 * teststore::execRaw, and reads them back with scalarRaw for counts and password checks. empresa,
 * usuario, rango and factura each wrap a few given values in fixed filler columns. facturas counts
 * the same three tables that factura fills, so the two must agree on table names. sesion sets the
 * global signed-in values and, when gConexion is open, also writes the hashed password and level
 * to the seed user's row, so it belongs after the store is opened. responder, mensajes, elegir and
 * textos drive the message-box double and list widgets.
 */
#include "Administracion.h"

namespace adm {

void empresa(const teststore::Target& t, int codigo, const QString& nombre, const QString& costeo)
{
    // Every column except code, name and costing is filler. %1 occurs three times and the single
    // arg(codigo) fills all of them, so codigo 2 gives 'RNC-2' and 'CALLE 2'. The two-string arg
    // then fills %2 and %3. consecutivo_venta 9, prefijo_ncf 'A01' and consecutivo_ncf 3 are the
    // values the editing tests read back into the boxes.
    teststore::execRaw(t, QString("INSERT INTO empresas (codigo_emp, nombre_emp, identificacion_emp, direccion_emp, regimen_emp, "
                                  "PieFactura1, PieFactura2, PieFactura3, PieFactura4, PieFactura5, PieFactura6, costeo_inventario, "
                                  "consecutivo_compra, consecutivo_venta, prefijo_ncf, desde_ncf, hasta_ncf, consecutivo_ncf) "
                                  "VALUES (%1, '%2', 'RNC-%1', 'CALLE %1', 'NORMAL', 'P1', 'P2', 'P3', 'P4', 'P5', 'P6', '%3', 7, 9, "
                                  "'A01', 1, 50, 3)")
                              .arg(codigo)
                              .arg(nombre, costeo));
}

void usuario(const teststore::Target& t, int emp, const QString& codigo, const QString& nombre, const QString& clave,
             const QString& nivel)
{
    // The password is stored exactly as given, not hashed. claveGuardada therefore fails on such a
    // row until a save in the window rewrites it.
    teststore::execRaw(t, QString("INSERT INTO usuarios (codigo_emp, codigo_usu, nombre_usu, password_usu, nivel_usu) "
                                  "VALUES (%1, '%2', '%3', '%4', '%5')")
                              .arg(emp)
                              .arg(codigo, nombre, clave, nivel));
}

void rango(const teststore::Target& t, const QString& descripcion, int consecutivo, const QString& sucursal, const QString& prefijo)
{
    // The range always spans 1 to 100. Argument order matters: the two-string arg fills %1 and %2,
    // consecutivo fills %3 and sucursal fills %4.
    teststore::execRaw(t, QString("INSERT INTO ncfs (descripcion, prefijo, desde, hasta, consecutivo, id_sucursal) "
                                  "VALUES ('%1', '%2', 1, 100, %3, '%4')")
                              .arg(descripcion, prefijo)
                              .arg(consecutivo)
                              .arg(sucursal));
}

void factura(const teststore::Target& t, bool ventas, int emp, int numero, const QString& usu, const QString& estado)
{
    // ventas picks both the header table and its party column. The party is written as '0' either
    // way.
    const QString cab = ventas ? "Ventas" : "Compras", parte = ventas ? "codigo_cli" : "codigo_prov";
    // The header totals are consistent: net 100 plus tax 16 gives total 116, and a payment of 50
    // leaves a balance of 66. These match the one line and one payment inserted next.
    teststore::execRaw(t, QString("INSERT INTO %1 (codigo_fac, %2, fecha, forma_pago, valor_neto, impuesto_total, descuento, abono, "
                                  "saldo, total, notas, Estado, fecha_vencimiento, codigo_emp, codigo_usu, ncf) VALUES (%3, '0', "
                                  "'2024-05-01', 'CREDITO', 100, 16, 0, 50, 66, 116, '', '%4', '2024-06-01', %5, '%6', '')")
                              .arg(cab, parte)
                              .arg(numero)
                              .arg(estado)
                              .arg(emp)
                              .arg(usu));
    // One line for article 'A1', tied to the header by codigo_fac and codigo_emp, so deletions
    // keyed by company or invoice reach it.
    teststore::execRaw(t, QString("INSERT INTO %1 (codigo_fac, codigo_emp, codigo_art, descripcion_art, cantidad, valor_unitario, "
                                  "impuesto, SubTotal, precio_compra_det) VALUES (%2, %3, 'A1', 'ART', 1, 100, 16, 116, 80)")
                              .arg(ventas ? "Detalles_FacVen" : "Detalles_FacCom")
                              .arg(numero)
                              .arg(emp));
    // One payment, number 1, of 50, equal to the header's abono.
    teststore::execRaw(t, QString("INSERT INTO %1 (codigo_fac, num_abono, valor_abono, fecha_abono, codigo_emp) "
                                  "VALUES (%2, 1, 50, '2024-05-01', %3)")
                              .arg(ventas ? "Fact_xCobrar" : "Fact_xPagar")
                              .arg(numero)
                              .arg(emp));
}

bool claveGuardada(const teststore::Target& t, const QString& donde, const QString& clave)
{
    // donde is pasted into the WHERE clause unchanged. The stored value must both look like a hash
    // and match clave, so a password still kept as typed fails.
    const QString v = teststore::scalarRaw(t, "SELECT password_usu FROM usuarios WHERE " + donde).toString();
    return claves::EsCifrada(v) && claves::Coincide(clave, v);
}

int contar(const teststore::Target& t, const QString& tabla, const QString& donde)
{
    // The default donde '1=1' counts every row of the table.
    return teststore::scalarRaw(t, QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, donde)).toInt();
}

QString facturas(const teststore::Target& t, bool ventas, int emp)
{
    // Each count filters by company alone, so invoices of every user are added up. One factura
    // call gives "1/1/1" and two give "2/2/2".
    const QString w = QString("codigo_emp = %1").arg(emp);
    return QString("%1/%2/%3")
        .arg(contar(t, ventas ? "Ventas" : "Compras", w))
        .arg(contar(t, ventas ? "Detalles_FacVen" : "Detalles_FacCom", w))
        .arg(contar(t, ventas ? "Fact_xCobrar" : "Fact_xPagar", w));
}

void sesion(int nivel, const QString& clave)
{
    // The fixed identity of the seed administrator: company 1, user 1.
    gCodigoEmp = "1";
    gNombreEmp = "EMPRESA PRINCIPAL";
    gCodigoUsu = "1";
    gNombreUsu = "ADMINISTRADOR";
    const std::optional<QString> hash = claves::Cifrar(clave);
    // On failure QVERIFY returns from this function, so an empty optional is never dereferenced
    // below.
    QVERIFY(hash);
    gPasswordUsu = *hash;
    gNivelUsu = nivel;
    gSesionIniciada = true;
    // Without an open connection only the globals change; the row update below needs gConexion.
    if (!gConexion || !gConexion->isOpen())
        return;
    ado::Recordset rs;
    rs.Open("Select * from usuarios Where codigo_emp = 1 And codigo_usu = '1'", Conexion());
    // The seed data must hold exactly one user '1' of company 1.
    QCOMPARE(rs.RecordCount(), 1);
    rs.Fields("password_usu").setValue(*hash);
    // Level 0 is stored as 'Administrador'; any other level is stored as 'Asistente'.
    rs.Fields("nivel_usu").setValue(nivel == 0 ? "Administrador" : "Asistente");
    rs.Update();
}

void responder(MsgResult respuesta, const QString& clave)
{
    // Every question gets respuesta and every input prompt gets clave, whatever its text. Each
    // lambda captures its own copy of the value.
    msgtest::install([respuesta](const msgtest::Call&) { return respuesta; }, [clave](const msgtest::Call&) { return clave; });
}

QStringList mensajes()
{
    QStringList s;
    // Input prompts are skipped, so tests compare only the boxes that were shown.
    for (const auto& c : msgtest::calls())
        if (!c.input)
            s << c.text;
    return s;
}

void elegir(QListWidget* l, const QString& texto)
{
    // Only an exact match counts. A missing text fails the test and returns before the list is
    // touched.
    const auto it = l->findItems(texto, Qt::MatchExactly);
    QVERIFY2(!it.isEmpty(), qPrintable("not in the list: " + texto));
    l->setCurrentRow(-1);  // so that choosing the current row again counts
    l->setCurrentItem(it.first());
}

QStringList textos(const QListWidget* l)
{
    QStringList s;
    for (int i = 0; i < l->count(); ++i)
        s << l->item(i)->text();
    return s;
}

}  // namespace adm
