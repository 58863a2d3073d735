// The columns of an invoice header, Ventas and Compras alike, in the
// tables' order: header box i of an invoice window and item i of
// Factura::encabezado hold column i.
#pragma once

namespace enc {

enum Columna : int {
    Numero,         // codigo_fac
    Tercero,        // codigo_cli / codigo_prov
    Fecha,          // fecha
    FormaPago,      // forma_pago
    ValorNeto,      // valor_neto
    ImpuestoTotal,  // impuesto_total
    Descuento,      // descuento
    Abono,          // abono: what is paid with the invoice
    Saldo,          // saldo
    Total,          // total
    Notas,          // notas
    Estado,         // Estado: "Nuevo", "Cancelada", "Sin Cancelar", "Anulada"
    Vencimiento,    // fecha_vencimiento
    Empresa,        // codigo_emp
    Usuario,        // codigo_usu
    Ncf,            // ncf
    Columnas        // how many there are
};

}  // namespace enc
