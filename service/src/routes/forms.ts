import { randomUUID } from "node:crypto";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentRoleFor, membershipOfRequest, pathId, reaches } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { badRequest, notFound } from "../errors.js";
import { environmentById, pipelineById } from "../models/boards.js";
import { inputById } from "../models/custom-fields.js";
import { deleteFile, insertFile } from "../models/files.js";
import {
  addResponsible,
  companyMemberIds,
  deleteForm,
  formById,
  formByUuid,
  formsOfCompany,
  insertForm,
  putFormInput,
  responsiblesOf,
  setResponsibles,
  submissionCards,
  updateForm,
  type DistributionType,
  type FormChange,
  type FormRow,
} from "../models/forms.js";
import { readMultipartForm, takePicture, type Picture } from "../multipart-form.js";
import { fieldErrors, isUuid, wire } from "../wire.js";
import { customIdsOf, embedCodeOf, fieldsOf, SelectedFieldsBody, toWireDesign, toWireForm, toWireListRow, toWireStage } from "./forms-wire.js";

/** Every forms call is company staff's: owners and managers of the company in scope. */
const STAFF = { company: "manager" } as const;

const DISTRIBUTIONS = ["none", "round_robin", "selected_round_robin", "manual"] as const;
/** Older names some pages still send. */
const DISTRIBUTION_ALIASES: Record<string, DistributionType> = { "not-selected": "none", rotation: "round_robin", peoples: "manual" };
const Distribution = z
  .string()
  .trim()
  .transform((text) => DISTRIBUTION_ALIASES[text] ?? text)
  .pipe(z.enum(DISTRIBUTIONS, "Distribuição inválida."));

const flag = z.union([z.boolean(), z.literal(0), z.literal(1), z.literal("0"), z.literal("1")]).transform((value) => (value === true || value === 1 || value === "1" ? 1 : 0));
/** A host as typed, without scheme or trailing slash; which hosts are taken is the route's check. */
const Domain = wire
  .text(253, "Domínio muito longo.")
  .transform((text) => text.replace(/^https?:\/\//i, "").replace(/\/+$/, "").toLowerCase());
const HOST_NAME = /^[a-z0-9]([a-z0-9-]*[a-z0-9])?(\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)+$/;
const INVALID_DOMAIN = "Domínio inválido ou inacessível";
/**
 * A web address: without a scheme it gets https:// in front (as the pages
 * do); kept only when it then parses as http(s).
 */
const WebAddress = wire
  .text(2000, "Endereço muito longo.")
  .transform((text) => (text === "" || /^[a-z][a-z0-9+.-]*:/i.test(text) ? text : `https://${text}`))
  .refine((text) => {
    if (text === "") return true;
    try {
      const url = new URL(text);
      return (url.protocol === "http:" || url.protocol === "https:") && url.hostname !== "";
    } catch {
      return false;
    }
  }, "Use um endereço http ou https.");

const PipelineBody = z.object({ environment_id: wire.id(), pipeline_id: wire.id(), queue: z.union([z.literal(0), z.literal(1), z.literal(2)]).default(0) });
const PermissionsBody = z.object({ distribution_type: Distribution, responsible_users: z.array(wire.id()).max(200).nullish() });
const FieldsBody = z.object({ name: wire.text(160, "Nome muito longo.").min(1, "Informe o nome do formulário."), selected_fields: SelectedFieldsBody });
const SecurityBody = z.object({
  domain: Domain.default(""),
  embed_urls: z.array(WebAddress).max(50).default([]),
  link: WebAddress.default(""),
  captcha: flag.default(0),
  captcha_type: z.enum(["cloudflare", "google"]).nullish(),
  private_token: wire.text(400).nullish(),
  public_token: wire.text(400).nullish(),
  success_url: WebAddress.optional(),
});
const StylingBody = z.object({ theme: z.enum(["light", "dark"]), style: flag });
const InputFormBody = z.object({ form_id: wire.id(), input_card_id: wire.id(), sort: wire.int().min(0).max(10_000) });
const DesignFields = z.object({
  _method: z.literal("PUT", "Envie _method=PUT."),
  name: wire.text(160, "Nome muito longo.").min(1, "Informe o nome do formulário."),
  description: wire.text(2000, "Descrição muito longa.").default(""),
  color: z.string().regex(/^#[0-9a-f]{6}$/i, "Cor inválida: use #rrggbb."),
});
const LegacyBody = z.object({
  name: wire.text(160).min(1, "Informe o nome do formulário."),
  pipeline_id: wire.id(),
  enterprise_id: wire.id().nullish(),
  domain: Domain.default(""),
  link: WebAddress.default(""),
  queue: z.union([z.literal(0), z.literal(1), z.literal(2)]).default(0),
  captcha: flag.default(0),
  captcha_type: z.enum(["cloudflare", "google"]).nullish(),
  private_token: wire.text(400).nullish(),
  public_token: wire.text(400).nullish(),
  theme: z.enum(["light", "dark"]).default("light"),
  style: flag.default(1),
  selected_fields: SelectedFieldsBody.optional(),
  embed_urls: z.array(WebAddress).max(50).default([]),
});
const MarkPersonBody = z.object({ pipeline_id: wire.id(), user_id: wire.id(), form_id: wire.id() });

const PICTURE_TYPES = new Set(["image/png", "image/jpeg", "image/webp"]);
const PICTURE_LIMIT = 2 * 1024 * 1024;
const QUEUE_DISTRIBUTION: Record<number, DistributionType> = { 0: "none", 1: "round_robin", 2: "manual" };

type Uuid = { Params: { uuid: string } };

/** The queue code the older pages read for a distribution. */
const queueOf = (type: DistributionType) => (type === "none" ? 0 : type === "manual" ? 2 : 1);

export const formRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  // public addresses and embed codes name the forms host; stored pictures the API's
  const origin = () => app.services.formsOrigin;
  const apiOrigin = () => app.services.publicOrigin;

  /**
   * The domain kept for a form: none for the service's own hosts (the form is
   * served there), a host name as typed otherwise. Nothing is fetched to
   * check it; test mode treats the reserved ".invalid" names as unreachable.
   */
  const domainOf = (typed: string): string => {
    if (typed === "" || serviceHosts().has(typed)) return "";
    if (!HOST_NAME.test(typed) || (app.services.settings.testMode && typed.endsWith(".invalid"))) throw fieldErrors({ domain: INVALID_DOMAIN }, "error");
    return typed;
  };
  const serviceHosts = () => new Set([new URL(app.services.formsOrigin).host, new URL(app.services.publicOrigin).host]);
  const now = () => clock.now();
  const stamp = () => formatDate(now());

  /** The company's form named by the path; a non-uuid or another company's form is not found. */
  const stageForm = (request: FastifyRequest<Uuid>): FormRow => {
    const { uuid } = request.params;
    const form = isUuid(uuid) ? formByUuid(db, membershipOfRequest(request).enterprise.id, uuid) : undefined;
    if (!form) throw notFound("Formulário não encontrado.");
    return form;
  };
  const idForm = (request: FastifyRequest, id: number): FormRow => {
    const form = formById(db, membershipOfRequest(request).enterprise.id, id);
    if (!form) throw notFound("Formulário não encontrado.");
    return form;
  };

  /** A column of an environment of the company that the caller may fill with cards. */
  const targetColumn = (request: FastifyRequest, environmentId: number, pipelineId: number) => {
    const { enterprise } = membershipOfRequest(request);
    const env = environmentById(db, environmentId);
    if (!env || env.deleted_at || env.enterprise_id !== enterprise.id) throw fieldErrors({ environment_id: "Ambiente não encontrado." });
    if (!reaches(environmentRoleFor(db, env, authOf(request).user.id), "edit")) throw fieldErrors({ environment_id: "Você não pode criar cards neste ambiente." });
    const pipeline = pipelineById(db, pipelineId);
    if (!pipeline || pipeline.environment_id !== env.id) throw fieldErrors({ pipeline_id: "Coluna não encontrada neste ambiente." });
    return { env, pipeline };
  };

  /** The chosen people must be members of the company. */
  const checkPeople = (request: FastifyRequest, userIds: readonly number[]) => {
    const unique = [...new Set(userIds)];
    const known = companyMemberIds(db, membershipOfRequest(request).enterprise.id, unique);
    if (known.length !== unique.length) throw fieldErrors({ responsible_users: "Pessoa fora da empresa." });
    return unique;
  };

  /** Custom fields named by a fields value must be the form's environment's own. */
  const checkCustomFields = (environmentId: number | null, fields: SelectedFieldsBody) => {
    for (const id of customIdsOf(fields)) {
      const input = inputById(db, id);
      if (!input || input.environment_id !== environmentId) throw fieldErrors({ selected_fields: `Campo ${id} não pertence ao ambiente do formulário.` });
    }
  };

  const securityChange = (body: z.infer<typeof SecurityBody>): FormChange => ({
    domain: domainOf(body.domain),
    embed_urls: JSON.stringify(body.embed_urls),
    link: body.link,
    captcha: body.captcha,
    ...(body.captcha_type ? { captcha_type: body.captcha_type } : {}),
    // the keys travel only while the captcha is on; without one nothing is kept
    ...(body.captcha ? { private_token: body.private_token ?? undefined, public_token: body.public_token ?? undefined } : { private_token: "", public_token: "" }),
    ...(body.success_url !== undefined ? { success_url: body.success_url } : {}),
  });

  const stageAnswer = (form: FormRow) => ({ data: toWireStage(db, formByUuid(db, form.enterprise_id, form.uuid)!, origin(), now()) });
  const advance = (form: FormRow, step: number) => Math.max(form.stage, step);

  app.post("/form-stage", { config: { access: STAFF } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const uuid = randomUUID();
    insertForm(db, { uuid, enterprise_id: enterprise.id, user_id: authOf(request).user.id, stamp: stamp() });
    return { form: toWireForm(db, formByUuid(db, enterprise.id, uuid)!, origin()) };
  });

  app.get<Uuid>("/form-stage/:uuid", { config: { access: STAFF } }, async (request) => stageAnswer(stageForm(request)));

  app.put<Uuid & { Body: z.infer<typeof PipelineBody> }>("/form-stage/:uuid/pipeline", { config: { access: STAFF, body: PipelineBody } }, async (request) => {
    const form = stageForm(request);
    const { env, pipeline } = targetColumn(request, request.body.environment_id, request.body.pipeline_id);
    const moved = env.id !== form.environment_id;
    db.transaction(() => {
      updateForm(db, form.id, { environment_id: env.id, pipeline_id: pipeline.id, queue: request.body.queue, stage: advance(form, 2) }, stamp());
      // the custom fields of the previous environment do not exist in the new one
      if (moved) db.prepare("DELETE FROM form_inputs WHERE form_id = ?").run(form.id);
    })();
    return { message: "Coluna salva.", ...stageAnswer(form) };
  });

  app.put<Uuid & { Body: z.infer<typeof PermissionsBody> }>("/form-stage/:uuid/permissions", { config: { access: STAFF, body: PermissionsBody } }, async (request) => {
    const form = stageForm(request);
    const type = request.body.distribution_type;
    const people = type === "selected_round_robin" || type === "manual" ? checkPeople(request, request.body.responsible_users ?? []) : [];
    if ((type === "selected_round_robin" || type === "manual") && people.length === 0) throw fieldErrors({ responsible_users: "Escolha ao menos uma pessoa." });
    db.transaction(() => {
      updateForm(db, form.id, { distribution_type: type, queue: queueOf(type), stage: advance(form, 3) }, stamp());
      setResponsibles(db, form.id, people);
    })();
    return { message: "Distribuição salva.", ...stageAnswer(form) };
  });

  app.put<Uuid & { Body: z.infer<typeof FieldsBody> }>("/form-stage/:uuid/fields", { config: { access: STAFF, body: FieldsBody } }, async (request) => {
    const form = stageForm(request);
    checkCustomFields(form.environment_id, request.body.selected_fields);
    updateForm(db, form.id, { name: request.body.name, selected_fields: JSON.stringify(request.body.selected_fields), stage: advance(form, 4) }, stamp());
    return { message: "Campos salvos.", ...stageAnswer(form) };
  });

  app.put<Uuid & { Body: z.infer<typeof SecurityBody> }>("/form-stage/:uuid/security", { config: { access: STAFF, body: SecurityBody, invalidForm: "error" } }, async (request) => {
    const form = stageForm(request);
    updateForm(db, form.id, { ...securityChange(request.body), stage: advance(form, 5) }, stamp());
    return { message: "Segurança salva.", ...stageAnswer(form) };
  });

  app.put<Uuid & { Body: z.infer<typeof StylingBody> }>("/form-stage/:uuid/styling", { config: { access: STAFF, body: StylingBody } }, async (request) => {
    const form = stageForm(request);
    updateForm(db, form.id, { theme: request.body.theme, style: request.body.style, stage: advance(form, 6) }, stamp());
    return { message: "Estilo salvo.", ...stageAnswer(form) };
  });

  app.get<Uuid>("/form-stage/:uuid/preview", { config: { access: STAFF } }, async (request) => {
    const form = stageForm(request);
    const wireForm = toWireForm(db, form, origin());
    const pipeline = wireForm.pipeline ? { name: wireForm.pipeline.name } : null;
    return {
      data: {
        form: { name: form.name, captcha: wireForm.captcha, theme: form.theme, pipeline },
        pipeline,
        fields_count: Object.keys(fieldsOf(form).campos).length,
      },
    };
  });

  app.post<Uuid>("/form-stage/:uuid/publish", { config: { access: STAFF } }, async (request) => {
    const form = stageForm(request);
    if (!form.pipeline_id || !form.name.trim()) throw badRequest("Escolha a coluna e o nome do formulário antes de publicar.");
    updateForm(db, form.id, { status: "published", stage: 6 }, stamp());
    return { message: "Formulário publicado.", ...stageAnswer(form) };
  });

  app.post<Uuid>("/form-stage/:uuid/back", { config: { access: STAFF } }, async (request) => {
    const form = stageForm(request);
    updateForm(db, form.id, { stage: Math.max(1, form.stage - 1) }, stamp());
    return stageAnswer(form);
  });

  app.get<Uuid>("/form-stage/:uuid/cards", { config: { access: STAFF } }, async (request) => ({ cards: submissionCards(db, stageForm(request).id) }));

  app.get<Uuid>("/form-stage/:uuid/design", { config: { access: STAFF } }, async (request) => ({ data: toWireDesign(db, stageForm(request), origin()) }));

  app.post<Uuid>("/form-stage/:uuid/design", { config: { access: STAFF, form: DesignFields } }, async (request) => {
    const form = stageForm(request);
    const { user } = authOf(request);
    const { fields, files } = await readMultipartForm<typeof DesignFields, Picture>(request, {
      limits: { fileSize: PICTURE_LIMIT, files: 1 },
      files: { photo: takePicture("photo", "A imagem deve ser PNG, JPG ou WebP.", PICTURE_TYPES) },
      tooLarge: () => fieldErrors({ photo: "A imagem deve ter no máximo 2 MB." }),
    });
    const picture = files[0]?.value;
    const at = stamp();
    db.transaction(() => {
      const change: FormChange = { name: fields.name, description: fields.description, color: fields.color };
      if (picture) {
        change.photo = `${apiOrigin()}/api/files/${insertFile(db, user.id, picture.mime, picture.bytes, at)}`;
        // the picture it replaces is nobody's any more
        const prefix = `${apiOrigin()}/api/files/`;
        if (form.photo?.startsWith(prefix)) deleteFile(db, form.photo.slice(prefix.length));
      }
      updateForm(db, form.id, change, at);
    })();
    return { message: "Design salvo.", data: toWireDesign(db, formByUuid(db, form.enterprise_id, form.uuid)!, origin()) };
  });

  app.post<{ Body: z.infer<typeof InputFormBody> }>("/inputform", { config: { access: STAFF, body: InputFormBody } }, async (request) => {
    const form = idForm(request, request.body.form_id);
    const input = inputById(db, request.body.input_card_id);
    if (!input || input.environment_id !== form.environment_id) throw fieldErrors({ input_card_id: "Campo não pertence ao ambiente do formulário." });
    putFormInput(db, form.id, input.id, request.body.sort);
    return { message: "Campo vinculado.", form_id: form.id, input_card_id: input.id, sort: request.body.sort };
  });

  app.get("/form/form-by-enterprise-id/:id", { config: { access: STAFF } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    // the list is only the scoped company's
    if (pathId(request) !== enterprise.id) throw notFound("Empresa não encontrada.");
    return { forms: formsOfCompany(db, enterprise.id).map((form) => toWireListRow(db, form, origin(), now())) };
  });

  app.delete("/form/:id", { config: { access: STAFF } }, async (request) => {
    const form = idForm(request, pathId(request));
    db.transaction(() => {
      const prefix = `${apiOrigin()}/api/files/`;
      if (form.photo?.startsWith(prefix)) deleteFile(db, form.photo.slice(prefix.length));
      deleteForm(db, form.id);
    })();
    return { message: "Formulário deletado." };
  });

  app.get("/form/:id/people", { config: { access: STAFF } }, async (request) => ({ users: responsiblesOf(db, idForm(request, pathId(request))) }));

  app.get("/form/:id/code", { config: { access: STAFF } }, async (request) => ({ embed_code: embedCodeOf(idForm(request, pathId(request)), origin()) }));

  const legacyChange = (request: FastifyRequest, body: z.infer<typeof LegacyBody>): FormChange => {
    const { enterprise } = membershipOfRequest(request);
    if (body.enterprise_id != null && body.enterprise_id !== enterprise.id) throw fieldErrors({ enterprise_id: "Empresa diferente da atual." });
    const pipeline = pipelineById(db, body.pipeline_id);
    if (!pipeline) throw fieldErrors({ pipeline_id: "Coluna não encontrada." });
    const { env } = targetColumn(request, pipeline.environment_id, pipeline.id);
    if (body.selected_fields) checkCustomFields(env.id, body.selected_fields);
    return {
      name: body.name,
      environment_id: env.id,
      pipeline_id: pipeline.id,
      queue: body.queue,
      distribution_type: QUEUE_DISTRIBUTION[body.queue],
      theme: body.theme,
      style: body.style,
      ...(body.selected_fields ? { selected_fields: JSON.stringify(body.selected_fields) } : {}),
      ...securityChange({ domain: body.domain, embed_urls: body.embed_urls, link: body.link, captcha: body.captcha, captcha_type: body.captcha_type, private_token: body.private_token, public_token: body.public_token }),
    };
  };

  app.post<{ Body: z.infer<typeof LegacyBody> }>("/form", { config: { access: STAFF, body: LegacyBody } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const change = legacyChange(request, request.body);
    const uuid = randomUUID();
    insertForm(db, { uuid, enterprise_id: enterprise.id, user_id: authOf(request).user.id, stamp: stamp(), ...change, status: "published", stage: 6 });
    return { message: "Formulário criado.", form: toWireForm(db, formByUuid(db, enterprise.id, uuid)!, origin()) };
  });

  app.put<{ Body: z.infer<typeof LegacyBody> }>("/form/:id", { config: { access: STAFF, body: LegacyBody } }, async (request) => {
    const form = idForm(request, pathId(request));
    updateForm(db, form.id, legacyChange(request, request.body), stamp());
    return { message: "Formulário atualizado.", form: toWireForm(db, formById(db, form.enterprise_id, form.id)!, origin()) };
  });

  app.post<{ Body: z.infer<typeof MarkPersonBody> }>("/mark-person-card", { config: { access: STAFF, body: MarkPersonBody } }, async (request) => {
    const form = idForm(request, request.body.form_id);
    if (form.pipeline_id !== request.body.pipeline_id) throw fieldErrors({ pipeline_id: "Coluna diferente da do formulário." });
    const [userId] = checkPeople(request, [request.body.user_id]);
    addResponsible(db, form.id, userId!);
    return { message: "Responsável adicionado." };
  });
};
