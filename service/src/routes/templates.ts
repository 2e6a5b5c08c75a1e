import { randomUUID } from "node:crypto";
import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentRoleFor, membershipOfRequest, pathId } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { conflict, notFound } from "../errors.js";
import { environmentById, toWireEnvironment } from "../models/boards.js";
import { insertCard, insertPivot } from "../models/card-writes.js";
import { enterpriseById } from "../models/enterprises.js";
import { insertOwnedEnvironment } from "../models/environment-operations.js";
import { environmentByUuid } from "../models/environments.js";
import {
  categories,
  categoryById,
  completeModel,
  countDownload,
  deleteCategory,
  deleteModel,
  environmentShape,
  insertCategory,
  insertModel,
  listModels,
  modelById,
  modelsUnderReview,
  setModelReview,
  slugTaken,
  updateCategory,
  updateModel,
  type CategoryRow,
  type ModelLabel,
  type ModelRow,
} from "../models/environment-models.js";
import { insertFile } from "../models/files.js";
import { insertLabel } from "../models/labels.js";
import { insertPagePipeline } from "../models/pipelines.js";
import { userById } from "../models/users.js";
import { socketIdOf } from "../services.js";
import { fieldErrors, wire } from "../wire.js";
import { announceEnvironment } from "./environment-events.js";
import { readMultipartForm, takePicture, type Picture } from "../multipart-form.js";
import { heldTemplateBuild } from "./template-builds.js";

/** How long the stand-in takes to build a template from its environment in the background. */
const BUILD_DELAY_MS = 2000;
const VIEWS = new Set(["board", "list", "calendar", "dashboard"]);
const HEX = /^#[0-9a-fA-F]{6}$/;

const ListQuery = z.object({
  page: wire.int().min(1).optional(),
  per_page: wire.int().min(1).max(100).optional(),
  filter: z.enum(["public", "my"]).optional(),
  search: wire.text(200).optional(),
  category: wire.text(200).optional(),
});
const ApplyBody = z.object({ name: wire.text(255).optional() });
const StaffListQuery = z.object({ status: z.enum(["pending_approval", "approved", "rejected"]).optional() });

/** A JSON list of category names, or one plain name. */
function namesOf(text: string | undefined): string[] {
  if (text === undefined || text.trim() === "") return [];
  let value: unknown = text;
  try {
    value = JSON.parse(text);
  } catch {
    return [text.trim()];
  }
  const list = Array.isArray(value) ? value : [value];
  return list.filter((v): v is string => typeof v === "string" && v.trim() !== "").map((v) => v.trim().slice(0, 100));
}

function labelsOf(text: string | undefined): ModelLabel[] {
  if (!text) return [];
  try {
    const value = JSON.parse(text) as unknown;
    if (!Array.isArray(value)) return [];
    return value
      .filter((l): l is { name: string; color?: unknown } => typeof l === "object" && l !== null && typeof (l as { name?: unknown }).name === "string")
      .map((l) => ({ name: l.name.slice(0, 100), color: typeof l.color === "string" && HEX.test(l.color) ? l.color : "#757575" }))
      .slice(0, 200);
  } catch {
    return [];
  }
}

const parsed = <T>(text: string, fallback: T): T => {
  try {
    return JSON.parse(text) as T;
  } catch {
    return fallback;
  }
};

const slugOf = (name: string) =>
  name
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "") || "categoria";

interface Form {
  fields: Map<string, string[]>;
  picture?: Picture;
}

/** Template and category forms: text values, each field checked where it is read. */
const TemplateFields = z.record(z.string(), z.union([z.string(), z.array(z.string())]));
const templateForm = { form: TemplateFields };

/** A multipart form (or a JSON body) as lists of text values, with at most one picture. */
async function readForm(request: FastifyRequest, fileField: string): Promise<Form> {
  const fields = new Map<string, string[]>();
  const add = (name: string, value: string) => fields.set(name.replace(/\[\]$/, ""), [...(fields.get(name.replace(/\[\]$/, "")) ?? []), value]);
  if (!request.isMultipart()) {
    const body = (request.body ?? {}) as Record<string, unknown>;
    for (const [name, value] of Object.entries(body)) {
      for (const v of Array.isArray(value) ? value : [value]) {
        if (typeof v === "string" || typeof v === "number" || typeof v === "boolean") add(name, String(v));
      }
    }
    return { fields };
  }
  const read = await readMultipartForm<typeof TemplateFields, Picture>(request, { files: { [fileField]: takePicture(fileField) } });
  for (const [name, value] of Object.entries(read.fields)) for (const v of Array.isArray(value) ? value : [value]) add(name, v);
  return { fields, picture: read.files[0]?.value };
}

const one = (form: Form, name: string) => form.fields.get(name)?.[0];
const flagOf = (value: string | undefined) => value === "1" || value === "true";

function textField(form: Form, name: string, max: number, required: string | null): string {
  const value = (one(form, name) ?? "").trim();
  if (required && value === "") throw fieldErrors({ [name]: required });
  if (value.length > max) throw fieldErrors({ [name]: `No máximo ${max} caracteres.` });
  return value;
}

function colorField(form: Form): string | null {
  const color = (one(form, "color") ?? "").trim();
  if (color === "") return null;
  if (!HEX.test(color)) throw fieldErrors({ color: "Cor inválida: use #rrggbb." });
  return color;
}

export const templateRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, channels } = app.services;
  const stamp = () => formatDate(clock.now());
  const filesAt = () => `${app.services.publicOrigin}/api/files/`;
  const storePicture = (userId: number, picture: Form["picture"]) => (picture ? `${filesAt()}${insertFile(db, userId, picture.mime, picture.bytes, stamp())}` : null);

  const categoryEntry = (c: CategoryRow) => ({ id: c.id, name: c.name, slug: c.slug, color: c.color, description: c.description, thumbnail: c.thumbnail, created_at: c.created_at });

  /** A template as the pages read it; staff see the moderation state as its status. */
  const modelEntry = (m: ModelRow, forStaff = false) => {
    const creator = m.user_id === null ? undefined : userById(db, m.user_id);
    const enterprise = m.enterprise_id === null ? undefined : enterpriseById(db, m.enterprise_id);
    const names = parsed<string[]>(m.categories, []);
    const byName = new Map(categories(db).map((c) => [c.name, c]));
    const views = parsed<string[]>(m.views, ["board"]);
    return {
      id: m.id,
      uuid: m.uuid,
      name: m.name,
      description: m.description,
      icon: m.icon,
      emoji: m.icon,
      color: m.color,
      thumbnail: m.thumbnail,
      public: m.public === 1,
      status: forStaff ? (m.review ?? "approved") : m.status,
      review_status: m.review,
      category: names.map((name) => ({ name, slug: byName.get(name)?.slug ?? slugOf(name), color: byName.get(name)?.color ?? null })),
      views,
      visualization_types: views,
      pipelines: parsed<unknown[]>(m.pipelines, []),
      tags: parsed<unknown[]>(m.tags, []),
      cards_count: parsed<unknown[]>(m.cards, []).length,
      user_id: m.user_id,
      creator: creator ? { id: creator.id, name: creator.name, avatar: creator.profile_photo_path } : null,
      author: creator ? { id: creator.id, name: creator.name, photo_url: creator.profile_photo_path } : null,
      enterprise: enterprise ? { id: enterprise.id, uuid: enterprise.uuid, name: enterprise.name } : null,
      downloads_count: m.downloads_count,
      created_at: m.created_at,
      updated_at: m.updated_at,
    };
  };

  /** A template the caller's company may see: the approved public catalogue and its own. */
  const visibleModel = (request: FastifyRequest): ModelRow => {
    const { enterprise } = membershipOfRequest(request);
    const model = modelById(db, pathId(request));
    const visible = model && (model.enterprise_id === enterprise.id || (model.public === 1 && model.review === "approved"));
    if (!model || !visible) throw notFound("Modelo não encontrado.");
    return model;
  };

  /** A template of the caller's own company (edits and deletion). */
  const ownModel = (request: FastifyRequest): ModelRow => {
    const model = modelById(db, pathId(request));
    if (!model || model.enterprise_id !== membershipOfRequest(request).enterprise.id) throw notFound("Modelo não encontrado.");
    return model;
  };

  app.get<{ Querystring: z.infer<typeof ListQuery> }>(
    "/environment-models",
    { config: { access: { company: "member" }, query: ListQuery } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const q = request.query;
      const page = q.page ?? 1;
      const perPage = q.per_page ?? 12;
      const { rows, total } = listModels(db, { filter: q.filter ?? "public", enterpriseId: enterprise.id, search: q.search ?? "", page, perPage });
      const wanted = q.category ? namesOf(q.category) : [];
      const data = rows
        .filter((m) => wanted.length === 0 || parsed<string[]>(m.categories, []).some((name) => wanted.includes(name)))
        .map((m) => modelEntry(m));
      return { data: { paginate: { data, current_page: page, per_page: perPage, total, last_page: Math.max(1, Math.ceil(total / perPage)) } } };
    },
  );

  app.get("/environment-model-categories", { config: { access: "user-or-staff" } }, async () => ({ data: categories(db).map(categoryEntry) }));

  app.get<{ Params: { id: string } }>("/environment-models/:id", { config: { access: { company: "member" } } }, async (request) => ({
    data: modelEntry(visibleModel(request)),
  }));

  // Saving an environment as a template: the page sends its shape, the service copies columns and cards in the background.
  app.post("/environment-models", { config: { access: { company: "manager" }, ...templateForm } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const { user } = authOf(request);
    const form = await readForm(request, "thumbnail");
    const named = one(form, "enterprise_id");
    if (named !== undefined && Number(named) !== enterprise.id) throw fieldErrors({ enterprise_id: "Empresa inválida." });
    const envRef = (one(form, "environment_id") ?? "").trim();
    const environment = /^\d+$/.test(envRef)
      ? environmentById(db, Number(envRef))
      : environmentByUuid(db, envRef);
    if (!environment || environment.enterprise_id !== enterprise.id || environmentRoleFor(db, environment, user.id) === null) {
      throw notFound("Ambiente não encontrado.");
    }
    const name = textField(form, "name", 255, "Informe o nome.");
    const description = textField(form, "description", 5000, "Informe a descrição.");
    const categoryNames = namesOf(one(form, "category"));
    if (categoryNames.length === 0) throw fieldErrors({ category: "Escolha ao menos uma categoria." });
    const views = [...new Set(["board", ...(form.fields.get("visualization_types") ?? []).filter((v) => VIEWS.has(v))])];
    const icon = textField(form, "icon", 64, null);
    const at = stamp();
    const saveCards = flagOf(one(form, "save_cards"));
    const { id, seq } = db.transaction(() => {
      const id = insertModel(db, {
        enterpriseId: enterprise.id,
        userId: user.id,
        environmentId: environment.id,
        name,
        description,
        icon,
        color: icon ? null : colorField(form),
        thumbnail: storePicture(user.id, form.picture),
        public: flagOf(one(form, "public")),
        status: "pending",
        saveCards,
        categories: categoryNames,
        views,
        pipelines: [],
        tags: labelsOf(one(form, "tags")),
        cards: [],
        stamp: at,
      });
      return { id, seq: app.services.recordChange("environment_models", id, "create", { id }, { enterpriseId: enterprise.id }) };
    })();
    scheduleBuild(app, id, environment.id, saveCards);
    return { message: "Modelo criado.", data: modelEntry(modelById(db, id)!), seq };
  });

  const builds = new Set<ReturnType<typeof setTimeout>>();
  app.addHook("onClose", async () => builds.forEach((timer) => clearTimeout(timer)));

  /** Copies the environment's columns and cards into the template, then tells the company. */
  function scheduleBuild(server: FastifyInstance, modelId: number, environmentId: number, withCards: boolean) {
    const build = () => {
      const model = modelById(db, modelId);
      if (!model) return;
      const shape = environmentShape(db, environmentId, withCards);
      db.transaction(() => {
        completeModel(db, modelId, shape, stamp());
        server.services.recordChange("environment_models", modelId, "update", { status: "active" }, { enterpriseId: model.enterprise_id });
      })();
      if (model.enterprise_id !== null) {
        server.services.trigger(channels.enterprise(model.enterprise_id), "environment.model.created", { model_id: model.uuid, id: model.id, status: "completed" });
      }
    };
    if (heldTemplateBuild(db, build)) return;
    const timer = setTimeout(() => {
      builds.delete(timer);
      build();
    }, BUILD_DELAY_MS);
    timer.unref();
    builds.add(timer);
  }

  app.put<{ Params: { id: string } }>("/environment-models/:id", { config: { access: { company: "manager" }, ...templateForm } }, async (request) => {
    const model = ownModel(request);
    const form = await readForm(request, "thumbnail");
    const icon = textField(form, "icon", 64, null);
    const categoryNames = form.fields.has("category") ? namesOf(one(form, "category")) : parsed<string[]>(model.categories, []);
    if (categoryNames.length === 0) throw fieldErrors({ category: "Escolha ao menos uma categoria." });
    const at = stamp();
    const seq = db.transaction(() => {
      updateModel(
        db,
        model,
        {
          name: form.fields.has("name") ? textField(form, "name", 255, "Informe o nome.") : model.name,
          description: form.fields.has("description") ? textField(form, "description", 5000, "Informe a descrição.") : model.description,
          public: form.fields.has("public") ? flagOf(one(form, "public")) : model.public === 1,
          categories: categoryNames,
          icon,
          color: icon ? null : colorField(form),
        },
        at,
      );
      return app.services.recordChange("environment_models", model.id, "update", { id: model.id }, { enterpriseId: model.enterprise_id });
    })();
    return { message: "Modelo atualizado.", data: modelEntry(modelById(db, model.id)!), seq };
  });

  app.delete<{ Params: { id: string } }>("/environment-models/:id", { config: { access: { company: "manager" } } }, async (request) => {
    const model = ownModel(request);
    const seq = db.transaction(() => {
      deleteModel(db, model.id);
      return app.services.recordChange("environment_models", model.id, "delete", { id: model.id }, { enterpriseId: model.enterprise_id });
    })();
    return { message: "Modelo excluído.", seq };
  });

  // Anyone in the company may turn a template into a new environment of their own.
  app.post<{ Params: { id: string }; Body: z.infer<typeof ApplyBody> }>(
    "/environment-models/:id/apply",
    { config: { access: { company: "member" }, body: ApplyBody } },
    async (request) => {
      const model = visibleModel(request);
      if (model.status !== "active") throw conflict("O modelo ainda está sendo processado.");
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      const at = stamp();
      const { envId, seq } = db.transaction(() => {
        const envId = insertOwnedEnvironment(db, at, {
          enterpriseId: enterprise.id,
          name: request.body.name || model.name,
          photo: model.icon,
          color: model.icon ? null : model.color,
          permission: "public",
          folderId: null,
          ownerId: user.id,
        });
        const columns = parsed<{ name: string; color: string | null }[]>(model.pipelines, []);
        const shape = columns.length > 0 ? columns : [{ name: "Pendente", color: null }, { name: "Em progresso", color: null }, { name: "Concluído", color: null }];
        const columnIds = shape.map((c, sort) =>
          insertPagePipeline(db, { uuid: randomUUID(), environmentId: envId, name: c.name, color: c.color, photo: null, hide: 0, sort, stamp: at }),
        );
        parsed<ModelLabel[]>(model.tags, []).forEach((l, sort) => insertLabel(db, { environment_id: envId, name: l.name, color: l.color, sort, created_at: at }));
        const sorts = new Map<number, number>();
        for (const card of parsed<{ title: string; column: number; priority: string | null }[]>(model.cards, [])) {
          const pipelineId = columnIds[card.column];
          if (pipelineId === undefined) continue;
          const sort = sorts.get(pipelineId) ?? 0;
          sorts.set(pipelineId, sort + 1);
          const cardId = insertCard(db, {
            uuid: randomUUID(),
            enterpriseId: enterprise.id,
            userId: user.id,
            title: card.title,
            description: "",
            annotation: null,
            priority: card.priority,
            dueDate: null,
            date: null,
            parentCardId: null,
            checklist: 0,
            sort,
            stamp: at,
          });
          insertPivot(db, { cardId, pipelineId, environmentId: envId, sort, home: true });
        }
        countDownload(db, model.id);
        return { envId, seq: app.services.recordChange("environments", envId, "create", { id: envId }, { enterpriseId: enterprise.id, environmentId: envId }) };
      })();
      const env = environmentById(db, envId)!;
      const data = { environment_uuid: env.uuid, environment_id: env.id, model_id: model.id };
      const socket = socketIdOf(request);
      announceEnvironment(app, env, "environment.created", { environment: toWireEnvironment(env, null) }, socket);
      app.services.trigger(channels.enterpriseUser(enterprise.id, user.id), "environment.model.applied", { data }, socket);
      return { message: "Ambiente criado a partir do modelo.", environment_uuid: env.uuid, data, seq };
    },
  );

  // Staff back office: moderation of the public catalogue and its categories.
  const staff = { config: { access: "staff" as const } };
  const staffForm = { config: { access: "staff" as const, ...templateForm } };
  const staffModel = (request: FastifyRequest) => {
    const model = modelById(db, pathId(request));
    if (!model || model.public !== 1) throw notFound("Modelo não encontrado.");
    return model;
  };

  app.get<{ Querystring: z.infer<typeof StaffListQuery> }>(
    "/admin/environment-models",
    { config: { access: "staff", query: StaffListQuery } },
    async (request) => ({ data: modelsUnderReview(db, request.query.status).map((m) => modelEntry(m, true)) }),
  );
  app.get("/admin/environment-models/pending", staff, async () => ({
    data: modelsUnderReview(db, "pending_approval").map((m) => modelEntry(m, true)),
  }));
  app.get<{ Params: { id: string } }>("/admin/environment-models/:id", staff, async (request) => ({ data: modelEntry(staffModel(request), true) }));

  for (const [action, review] of [["approve", "approved"], ["reject", "rejected"]] as const) {
    app.post<{ Params: { id: string } }>(`/admin/environment-models/:id/${action}`, staff, async (request) => {
      const model = staffModel(request);
      const seq = db.transaction(() => {
        setModelReview(db, model.id, review, stamp());
        return app.services.recordChange("environment_models", model.id, "update", { review }, { enterpriseId: model.enterprise_id });
      })();
      return { message: review === "approved" ? "Modelo aprovado." : "Modelo rejeitado.", data: modelEntry(modelById(db, model.id)!, true), seq };
    });
  }

  /** The category form: a title (required on creation), its slug made from it, colour, description and picture. */
  const saveCategory = async (request: FastifyRequest, existing: CategoryRow | undefined) => {
    const form = await readForm(request, "thumbnail");
    const name = form.fields.has("name") || !existing ? textField(form, "name", 255, "Informe o título.") : existing.name;
    const slug = slugOf(form.fields.has("slug") ? textField(form, "slug", 255, null) || name : existing && !form.fields.has("name") ? existing.slug : name);
    if (slugTaken(db, slug, existing?.id ?? 0)) throw fieldErrors({ name: "Já existe uma categoria com este título." });
    const color = form.fields.has("color") ? colorField(form) : (existing?.color ?? null);
    const description = form.fields.has("description") ? textField(form, "description", 2000, null) || null : (existing?.description ?? null);
    const thumbnail = storePicture(authOf(request).user.id, form.picture) ?? existing?.thumbnail ?? null;
    const at = stamp();
    const id = existing
      ? (updateCategory(db, { ...existing, name, slug, color, description, thumbnail, updated_at: at }), existing.id)
      : insertCategory(db, { name, slug, color, description, thumbnail, created_at: at });
    return { data: categoryEntry(categoryById(db, id)!) };
  };

  app.post("/admin/environment-model-categories", staffForm, async (request) => saveCategory(request, undefined));
  // The staff client sends updates as a POST form carrying _method=PUT.
  app.post<{ Params: { id: string } }>("/admin/environment-model-categories/:id", staffForm, async (request) => {
    const existing = categoryById(db, pathId(request));
    if (!existing) throw notFound("Categoria não encontrada.");
    return saveCategory(request, existing);
  });
  app.delete<{ Params: { id: string } }>("/admin/environment-model-categories/:id", staff, async (request) => {
    const existing = categoryById(db, pathId(request));
    if (!existing) throw notFound("Categoria não encontrada.");
    deleteCategory(db, existing.id);
    return { message: "Categoria excluída." };
  });
};
