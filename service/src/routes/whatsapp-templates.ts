import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { HttpError, notFound } from "../errors.js";
import { pipelineById } from "../models/boards.js";
import { automationsOf, deleteStandardMessage, saveAutomation, standardMessageById, updateStandardMessage } from "../models/whatsapp-settings.js";
import { insertStandardMessage, type WpStandardMessageRow } from "../models/whatsapp.js";
import { readMultipartForm } from "../multipart-form.js";
import { fieldErrors, wire } from "../wire.js";
import { storeWpFile, WP_MAX_FILE_BYTES, type StoredUpload } from "./whatsapp-files.js";
import { companyNumberOfPath, managers } from "./whatsapp-numbers.js";
import { toWireStandardMessage } from "./whatsapp-wire.js";
import { mediaAddress } from "./whatsapp.js";

const MAX_ATTACHMENTS = 10;
const TEXT_MAX = 4096;
const AttachmentType = z.enum(["image", "video", "document"]);

const TemplateJson = z.object({ title: wire.text(255).default(""), content: wire.raw(TEXT_MAX).default("") });
/** The text fields of a template form: the attachments arrive as "attachments.N.url|type|caption". */
const TemplateForm = z
  .object({ _method: z.string().optional(), title: wire.text(255).default(""), content: wire.raw(TEXT_MAX).default("") })
  .catchall(z.string().max(4096));

/** A stored attachment: the object in storage, from which every answer draws a fresh address. */
export interface StoredAttachment {
  path: string;
  type: z.infer<typeof AttachmentType>;
  fileName?: string;
  caption?: string;
}

const fileFields = Object.fromEntries(Array.from({ length: MAX_ATTACHMENTS }, (_, index) => [`attachments[${index}][file]`, index]));

/** The object path an address of ours points at, or null for any other address. */
function storedPathOf(address: string): string | null {
  try {
    const url = new URL(address, "http://stand-in.invalid");
    return url.pathname.endsWith("/api/storage/object") ? url.searchParams.get("path") : null;
  } catch {
    return null;
  }
}

/**
 * Reads a template form. A kept attachment names one of the template's own
 * stored attachments by its address; any other address is refused, never
 * fetched.
 */
async function readTemplateForm(request: FastifyRequest, stored: StoredAttachment[]) {
  const { storage } = request.server.services;
  const { fields, files } = await readMultipartForm<typeof TemplateForm, { index: number; upload: StoredUpload }>(request, {
    limits: { fileSize: WP_MAX_FILE_BYTES + 1, files: MAX_ATTACHMENTS },
    files: Object.fromEntries(
      Object.entries(fileFields).map(([field, index]) => [
        field,
        async (file, before) => ({ index, upload: await storeWpFile(storage, () => before[`attachments.${index}.type`] === "video")(file) }),
      ]),
    ),
    tooMany: () => fieldErrors({ attachments: `No máximo ${MAX_ATTACHMENTS} anexos.` }),
    discard: (written) => written.forEach((f) => storage.objects.removeObject(f.upload.path)),
  });
  const uploads = files.map((f) => f.value);
  const drop = () => uploads.forEach((f) => storage.objects.removeObject(f.upload.path));
  try {
    const attachments: Array<StoredAttachment & { index: number }> = [];
    for (let index = 0; index < MAX_ATTACHMENTS + 1; index += 1) {
      const url = fields[`attachments.${index}.url`];
      const upload = uploads.find((f) => f.index === index)?.upload;
      if (url === undefined && !upload) continue;
      if (index >= MAX_ATTACHMENTS) throw fieldErrors({ attachments: `No máximo ${MAX_ATTACHMENTS} anexos.` });
      const declared = AttachmentType.safeParse(fields[`attachments.${index}.type`]).data ?? "document";
      const caption = fields[`attachments.${index}.caption`]?.slice(0, 1024);
      if (upload) {
        const type = upload.kind === "video" ? "video" : upload.kind === "image" && declared === "image" ? "image" : "document";
        attachments.push({ index, path: upload.path, type, fileName: upload.name, ...(caption ? { caption } : {}) });
        continue;
      }
      const kept = stored.find((attachment) => attachment.path === storedPathOf(String(url)));
      if (!kept) throw fieldErrors({ [`attachments.${index}.url`]: "Este anexo não pertence a esta mensagem." });
      attachments.push({ ...kept, index });
    }
    return { title: fields.title, content: fields.content, method: fields._method, attachments: attachments.map(({ index: _index, ...rest }) => rest) };
  } catch (error) {
    drop();
    throw error;
  }
}

const attachmentsOf = (row: WpStandardMessageRow): StoredAttachment[] =>
  (JSON.parse(row.attachments) as unknown[]).filter((item): item is StoredAttachment => typeof (item as StoredAttachment)?.path === "string");

function checkTemplate(title: string, content: string, attachmentCount: number) {
  if (title === "") throw fieldErrors({ title: "O título não pode ficar vazio." });
  if (content.trim() === "" && attachmentCount === 0) throw fieldErrors({ content: "Escreva a mensagem ou anexe um arquivo." });
}

/** The number's template of the path. */
function templateOfPath(request: FastifyRequest, numberId: number): WpStandardMessageRow {
  const row = standardMessageById(request.server.services.db, Number((request.params as { t: string }).t));
  if (!row || row.wp_number_id !== numberId) throw notFound("Mensagem padrão não encontrada.");
  return row;
}

/** Stored objects no longer named by the template are removed once the change is kept. */
function removeDropped(app: FastifyInstance, before: StoredAttachment[], after: StoredAttachment[]) {
  const kept = new Set(after.map((attachment) => attachment.path));
  for (const attachment of before) if (!kept.has(attachment.path)) app.services.storage.objects.removeObject(attachment.path);
}

/** The automations the numbers run, in the order the settings show them. */
const AUTOMATION_TYPES = ["out_of_hours", "welcome", "re_engagement", "absence", "no_return"] as const;
const time = z.string().regex(/^([01]\d|2[0-3]):[0-5]\d$/, "Hora inválida: use HH:mm.");
const message = wire.raw(TEXT_MAX);
const hours = wire.int().min(1, "No mínimo 1.").max(24 * 365, "Valor muito alto.");
const AutomationConfigs = {
  out_of_hours: z.object({ start: time, end: time, days: z.array(z.boolean()).length(7, "Informe os sete dias."), message }),
  welcome: z.object({ message }),
  absence: z.object({ message }),
  re_engagement: z.object({
    steps: z
      .array(z.object({ days: wire.int().min(1, "No mínimo 1 dia.").max(365, "No máximo 365 dias."), message }))
      .min(1, "Crie ao menos uma tentativa.")
      .max(20, "No máximo 20 tentativas."),
  }),
  no_return: z.object({
    action: z.enum(["message", "move", "message_then_move"], "Escolha o que a automação deve fazer."),
    hours,
    attempts: wire.int().min(1, "No mínimo 1.").max(100, "No máximo 100."),
    message: message.optional(),
    pipeline_id: wire.id().nullable().optional(),
    grace_hours: hours.optional(),
  }),
} satisfies Record<(typeof AUTOMATION_TYPES)[number], z.ZodType>;
const AutomationBody = z.object({ enabled: z.boolean(), config: z.record(z.string(), z.unknown()).default({}) });

export const whatsappTemplateRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const wireOf = (row: WpStandardMessageRow) => toWireStandardMessage(row, mediaAddress(app));

  app.post<{ Params: { n: string }; Body: z.infer<typeof TemplateJson> }>(
    "/wp/numbers/:n/standard-messages",
    { config: { access: managers, body: TemplateJson, form: TemplateForm } },
    async (request) => {
      const number = companyNumberOfPath(request);
      const form = request.isMultipart() ? await readTemplateForm(request, []) : { ...request.body, attachments: [] as StoredAttachment[] };
      try {
        checkTemplate(form.title, form.content, form.attachments.length);
      } catch (error) {
        form.attachments.forEach((attachment) => app.services.storage.objects.removeObject(attachment.path));
        throw error;
      }
      const id = insertStandardMessage(db, number.id, form.title, form.content.trim(), form.attachments, clock.now().toISOString());
      return { data: wireOf(standardMessageById(db, id)!) };
    },
  );

  app.put<{ Params: { n: string; t: string }; Body: z.infer<typeof TemplateJson> }>(
    "/wp/numbers/:n/standard-messages/:t",
    { config: { access: managers, body: TemplateJson } },
    async (request) => {
      const template = templateOfPath(request, companyNumberOfPath(request).id);
      checkTemplate(request.body.title, request.body.content, attachmentsOf(template).length);
      updateStandardMessage(db, template.id, { title: request.body.title, content: request.body.content.trim() });
      return { data: wireOf(standardMessageById(db, template.id)!) };
    },
  );

  // Edits with files come as a POST form carrying _method=PUT; the attachments sent replace the stored ones.
  app.post<{ Params: { n: string; t: string } }>("/wp/numbers/:n/standard-messages/:t", { config: { access: managers, form: TemplateForm } }, async (request) => {
    const template = templateOfPath(request, companyNumberOfPath(request).id);
    const before = attachmentsOf(template);
    const form = await readTemplateForm(request, before);
    const fresh = form.attachments.filter((attachment) => !before.some((old) => old.path === attachment.path));
    try {
      if (form.method?.toUpperCase() !== "PUT") throw new HttpError(405, "Use _method=PUT.");
      checkTemplate(form.title, form.content, form.attachments.length);
    } catch (error) {
      fresh.forEach((attachment) => app.services.storage.objects.removeObject(attachment.path));
      throw error;
    }
    updateStandardMessage(db, template.id, { title: form.title, content: form.content.trim(), attachments: form.attachments });
    removeDropped(app, before, form.attachments);
    return { data: wireOf(standardMessageById(db, template.id)!) };
  });

  app.delete<{ Params: { n: string; t: string } }>("/wp/numbers/:n/standard-messages/:t", { config: { access: managers } }, async (request) => {
    const template = templateOfPath(request, companyNumberOfPath(request).id);
    deleteStandardMessage(db, template.id);
    removeDropped(app, attachmentsOf(template), []);
    return { message: "Mensagem padrão excluída com sucesso!" };
  });

  app.get<{ Params: { n: string } }>("/wp/numbers/:n/automations", { config: { access: managers } }, async (request) => {
    const number = companyNumberOfPath(request);
    return {
      data: automationsOf(db, number.id).map((row) => ({ type: row.type, enabled: row.enabled === 1, config: JSON.parse(row.config) as unknown })),
    };
  });

  app.put<{ Params: { n: string; type: string }; Body: z.infer<typeof AutomationBody> }>(
    "/wp/numbers/:n/automations/:type",
    { config: { access: managers, body: AutomationBody } },
    async (request) => {
      const number = companyNumberOfPath(request);
      const type = AUTOMATION_TYPES.find((known) => known === request.params.type);
      if (!type) throw notFound("Automação desconhecida.");
      const parsed = AutomationConfigs[type].safeParse(request.body.config);
      // A switched-off automation keeps whatever it had; one that runs must be complete.
      if (!parsed.success && request.body.enabled) {
        const issue = parsed.error.issues[0]!;
        throw fieldErrors({ [["config", ...issue.path].join(".")]: issue.message });
      }
      const config = parsed.success ? parsed.data : request.body.config;
      if (type === "no_return" && parsed.success) {
        const rule = parsed.data as z.infer<typeof AutomationConfigs.no_return>;
        if (request.body.enabled && rule.action !== "move" && !rule.message?.trim()) throw fieldErrors({ "config.message": "Escreva a mensagem que será enviada ao cliente." });
        if (rule.action !== "message" && rule.pipeline_id != null && pipelineById(db, rule.pipeline_id)?.environment_id !== number.environment_id) {
          throw fieldErrors({ "config.pipeline_id": "A coluna não pertence ao ambiente deste número." });
        }
        if (request.body.enabled && rule.action !== "message" && rule.pipeline_id == null) throw fieldErrors({ "config.pipeline_id": "Escolha a coluna para onde o card será movido." });
      }
      if (JSON.stringify(config).length > 64 * 1024) throw fieldErrors({ config: "Configuração grande demais." });
      saveAutomation(db, number.id, type, request.body.enabled, config, clock.now().toISOString());
      return { message: "Automação salva com sucesso", data: { type, enabled: request.body.enabled, config } };
    },
  );
};
