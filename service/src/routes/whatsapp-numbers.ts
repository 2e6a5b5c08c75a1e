import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentRoleFor, membershipOfRequest, pathId } from "../auth/access.js";
import { conflict, notFound } from "../errors.js";
import { environmentById, pipelineById } from "../models/boards.js";
import { deleteNumber, numberOfEnvironmentIn, updateNumber } from "../models/whatsapp-settings.js";
import { insertNumber, numberById, type WpNumberRow } from "../models/whatsapp.js";
import { fieldErrors, wire } from "../wire.js";
import { disconnect, qrCodeOf, reconnect } from "./whatsapp-pairing.js";
import { toWireNumber } from "./whatsapp-wire.js";

/** Numbers and their settings are the company managers' (owners included). */
export const managers = { company: "manager" } as const;

const NumberFields = z.object({
  name: wire.text(120).min(1, "Informe o nome da conta."),
  phone_number: wire.text(32).default(""),
  environment_id: wire.id(),
  default_pipeline_id: wire.id().nullable().default(null),
});
const NumberUpdate = NumberFields.extend({ send_attendant_name: z.boolean().default(false) });

/** The path's number, which must be of the caller's company. */
export function companyNumberOfPath(request: FastifyRequest, param = "n"): WpNumberRow {
  const number = numberById(request.server.services.db, pathId(request, param));
  if (!number || number.enterprise_id !== membershipOfRequest(request).enterprise.id) throw notFound("Número não encontrado.");
  return number;
}

/** The environment and column a number is put in: of the company, seen by the caller, the column the environment's. */
function placement(request: FastifyRequest, environmentId: number, pipelineId: number | null) {
  const { db } = request.server.services;
  const environment = environmentById(db, environmentId);
  if (!environment || environment.enterprise_id !== membershipOfRequest(request).enterprise.id || environmentRoleFor(db, environment, authOf(request).user.id) === null) {
    throw fieldErrors({ environment_id: "Ambiente não encontrado." });
  }
  if (pipelineId !== null && pipelineById(db, pipelineId)?.environment_id !== environment.id) throw fieldErrors({ default_pipeline_id: "A coluna não pertence a este ambiente." });
  return environment;
}

export const whatsappNumberRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  app.post<{ Body: z.infer<typeof NumberFields> }>("/wp/numbers", { config: { access: managers, body: NumberFields } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const { name, environment_id, default_pipeline_id } = request.body;
    placement(request, environment_id, default_pipeline_id);
    if (numberOfEnvironmentIn(db, environment_id)) throw conflict("Este ambiente já possui número vinculado.", { errors: { environment_id: ["Já possui número vinculado"] } });
    // The phone is learned when the number is paired, not typed.
    const id = insertNumber(
      db,
      { enterprise_id: enterprise.id, environment_id, name, phone_number: "", status: "disconnected", provider: "waha", send_attendant_name: 0, default_pipeline_id },
      clock.now().toISOString(),
    );
    return { data: toWireNumber(numberById(db, id)!) };
  });

  app.put<{ Params: { n: string }; Body: z.infer<typeof NumberUpdate> }>("/wp/numbers/:n", { config: { access: managers, body: NumberUpdate } }, async (request) => {
    const number = companyNumberOfPath(request);
    const body = request.body;
    placement(request, body.environment_id, body.default_pipeline_id);
    const other = numberOfEnvironmentIn(db, body.environment_id);
    if (other && other.id !== number.id) throw conflict("Este ambiente já possui número vinculado.");
    // A paired number's phone is the one the phone gave; an edit cannot change it.
    updateNumber(db, number.id, { ...body, phone_number: number.phone_number || body.phone_number });
    return { data: toWireNumber(numberById(db, number.id)!) };
  });

  app.delete<{ Params: { n: string } }>("/wp/numbers/:n", { config: { access: managers } }, async (request) => {
    const number = companyNumberOfPath(request);
    deleteNumber(db, number.id);
    return { message: "Número excluído com sucesso" };
  });

  app.get<{ Params: { n: string } }>("/wp/numbers/:n/qr", { config: { access: managers } }, async (request) => ({
    data: await qrCodeOf(companyNumberOfPath(request)),
  }));

  app.post<{ Params: { n: string } }>("/wp/numbers/:n/disconnect", { config: { access: managers } }, async (request) => {
    disconnect(app, companyNumberOfPath(request));
    return { message: "Número desconectado com sucesso" };
  });

  app.post<{ Params: { n: string } }>("/wp/numbers/:n/reconnect", { config: { access: managers } }, async (request) => {
    const status = reconnect(app, companyNumberOfPath(request));
    return status === "connected" ? { message: "WhatsApp reconectado com sucesso", data: { status } } : { message: "Escaneie o QR Code para reconectar.", data: { status } };
  });
};
