#include "mSesion.h"

#include "Claves.h"
#include "mAdministracion.h"
#include "mFunciones.h"
#include "mUnidad.h"
#include "msgbox.h"
#include "textfmt.h"

#include <optional>

void CopiarDatosEmpresa(ado::Recordset& rs)
{
    gNombreEmp = rs.Fields(QStringLiteral("nombre_emp")).Text();
    gIdentificacionEmp = rs.Fields(QStringLiteral("identificacion_emp")).Text();
    gDireccionEmp = rs.Fields(QStringLiteral("direccion_emp")).Text();
    gRegimenEmp = rs.Fields(QStringLiteral("regimen_emp")).Text();
    for (int i = 1; i <= 6; ++i)
        gPieFactura[i] = rs.Fields(QStringLiteral("PieFactura%1").arg(i)).Text();
}

namespace {

// Reads sql into rs, leaving gRecordset as the caller had it; false after
// the error check's message.
bool Leer(ado::Recordset& rs, const QString& sql)
{
    Err.Clear();
    if (Trap([&] { rs.Open(sql, Conexion()); }))
        return true;
    ControlErrores();
    return false;
}

// The signed-in user's row as stored now: its level and password, none of
// them when the row is gone.
struct Usuario {
    bool administrador = false;
    std::optional<QString> clave;
};

std::optional<Usuario> UsuarioDeLaSesion()
{
    Usuario u;
    if (!EsEnteroValido(gCodigoEmp, kMaxCodigoEmpresa))
        return u;
    ado::Recordset rs;
    if (!Leer(rs, QStringLiteral("Select nivel_usu, password_usu From usuarios Where codigo_emp = ") + gCodigoEmp
                      + QStringLiteral(" And codigo_usu = ") + SqlStr(gCodigoUsu)))
        return std::nullopt;
    if (rs.RecordCount() < 1)
        return u;
    u.administrador = rs.Fields(0).Text() == QLatin1String("Administrador");
    if (!rs.Fields(1).IsNull())
        u.clave = rs.Fields(1).Text();
    return u;
}

// Before anyone signed in, whoever sits at the sign-in window is nobody yet:
// only the password of an administrator of the chosen company opens the
// door.
bool EsClaveDeAdministrador(const QString& clave)
{
    if (!EsEnteroValido(gCodigoEmp, kMaxCodigoEmpresa))
        return false;
    ado::Recordset rs;
    if (!Leer(rs, QStringLiteral("Select password_usu From usuarios Where codigo_emp = ") + gCodigoEmp
                      + QStringLiteral(" And nivel_usu = 'Administrador'")))
        return false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (!rs.Fields(0).IsNull() && claves::Coincide(clave, rs.Fields(0).Text()))
            return true;
    return false;
}

}  // namespace

void ReleerDatosEmpresa()
{
    if (!EsEnteroValido(gCodigoEmp, kMaxCodigoEmpresa))
        return;
    ado::Recordset rs;
    if (Leer(rs, QStringLiteral("Select * From empresas Where codigo_emp = ") + gCodigoEmp) && rs.RecordCount() > 0)
        CopiarDatosEmpresa(rs);
}

QString RenovarClave(const QString& nombre, const QString& guardada, const QString& clave)
{
    if (!claves::PorRenovar(guardada))
        return guardada;
    // Made before the unit: it takes a moment, and the unit holds locks.
    const std::optional<QString> nueva = claves::Cifrar(clave);
    if (!nueva)
        return guardada;
    bool escrita = false;
    Err.Clear();
    const bool sinError = EnTransaccion([&](ado::Connection& cn) {
        escrita = false;
        ado::Recordset rs;
        rs.Open(QStringLiteral("Select * from usuarios Where nombre_usu = ") + SqlStr(nombre) + QStringLiteral(" FOR UPDATE"), cn);
        // Changed on another workstation since it was read: that one stands.
        if (rs.RecordCount() != 1 || rs.Fields(QStringLiteral("password_usu")).IsNull()
            || rs.Fields(QStringLiteral("password_usu")).Text() != guardada)
            return false;
        rs.Fields(QStringLiteral("password_usu")).setValue(*nueva);
        rs.Update();
        escrita = true;
        return true;
    });
    Err.Clear();
    if (!sinError || !escrita)
        return guardada;
    Conexion().flushOldPages();
    return *nueva;
}

bool PuertaAdministrador()
{
    std::optional<Usuario> ahora;
    if (gSesionIniciada) {
        ahora = UsuarioDeLaSesion();
        if (!ahora)
            return false;
        gNivelUsu = ahora->administrador ? 0 : 1;
        gPasswordUsu = ahora->clave && claves::EsCifrada(*ahora->clave) ? *ahora->clave : QString();
    }
    if (gNivelUsu != 0) {
        MsgBox(QStringLiteral("No tiene los privilegios para ejecurtar la acción"), MsgStyle::Exclamation);
        return false;
    }
    // Masked, as passwords are; Cancel gives "", an answer like any other.
    const QString clave =
        InputBox(QStringLiteral("digite la clave de acceso"), QStringLiteral("Clave requerida"), QString(), InputEcho::Masked);
    const bool valida = ahora ? ahora->clave && claves::Coincide(clave, *ahora->clave) : EsClaveDeAdministrador(clave);
    if (!valida) {
        MsgBox(QStringLiteral("Clave incorrecta"));
        return false;
    }
    return true;
}
