import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentOfRequest, environmentRoleFor, membershipOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { forbidden, notFound } from "../errors.js";
import { environmentById, pipelinesOf, toWireEnvironment, toWirePipeline, type EnvironmentRow } from "../models/boards.js";
import { environmentsOfCompany } from "../models/card-boards.js";
import {
  favoriteIdsOf,
  folderById,
  foldersOfCompany,
  insertFolder,
  insertOwnedEnvironment,
  liveEnvironmentCount,
  removeEnvironmentCards,
  sharedCardsOf,
  softDeleteEnvironment,
  toggleFavorite,
  updateEnvironmentRow,
  type FolderRow,
} from "../models/environment-operations.js";
import { isCompanyMember } from "../models/card-people.js";
import { sidebarStyleOf } from "../models/folders.js";
import { labelsOfEnvironment } from "../models/labels.js";
import { ENVIRONMENT_ROLE_RANK, ENVIRONMENT_ROLES, type EnvironmentRole } from "../models/roles.js";
import { setEnvironmentWpSettings, type WpEnvironmentSettings } from "../models/whatsapp.js";
import { socketIdOf } from "../services.js";
import { fieldErrors, wire } from "../wire.js";
import { announceEnvironment } from "./environment-events.js";

/** An emoji (a few code points with modifiers) or nothing. */
const emoji = () => wire.text(32);
const color = () => z.preprocess((v) => (v === "" ? null : v), wire.color().nullable());

const CreateEnvironment = z.object({
  name: wire.text(120).min(1, "Informe o nome do ambiente."),
  user_id: z.unknown().optional(),
  enterprise_id: wire.id(),
  permission: z.enum(["public", "private"], "Use public ou private.").default("public"),
  photo: emoji().default(""),
  folder_id: wire.id().nullable().optional(),
  lead: z.boolean().optional(),
  color: color().optional(),
  old_environment_id: wire.id().optional(),
});

// Every field is optional: what is absent stays as it is (a rename keeps the folder).
const UpdateEnvironment = z.object({
  enterprise_id: wire.id().optional(),
  name: wire.text(120).min(1, "Informe o nome do ambiente.").optional(),
  photo: emoji().nullable().optional(),
  lead: z.boolean().optional(),
  color: color().optional(),
  folder_id: wire.id().nullable().optional(),
  wp_distribution_type: z.enum(["none", "round_robin", "selected_round_robin", "manual"], "Distribuição inválida.").optional(),
  wp_selected_users: z.array(wire.id()).max(500).optional(),
  wp_notification_mode: z.enum(["responsible_only", "responsible_or_environment", "off"], "Modo de notificação inválido.").optional(),
});

const ColorEmoji = z.object({ id: wire.id(), color: color().optional(), photo: emoji().nullable().optional() });

const DeleteEnvironment = z.object({
  migrate_shared_cards: z.boolean().default(true),
  copy_custom_fields: z.boolean().default(true),
  copy_field_files: z.boolean().default(true),
});

const CompanyQuery = z.object({ enterprise_id: wire.id().optional() });
const FolderQuery = z.object({ enterprise_id: wire.id().optional(), user_id: wire.id().optional() });
const ByPermission = z.object({ min_permission: z.enum(ENVIRONMENT_ROLES, "Permissão inválida.").default("view") });

const CreateFolder = z.object({
  name: wire.text(120).min(1, "Informe o nome da pasta."),
  parent_id: wire.id().nullable().optional(),
  enterprise_id: wire.id(),
  emoji: emoji().default(""),
  color: color().optional(),
});

/** The environment of the path's `:id`. */
const pathEnvironment: EnvironmentLocator = (request) => [pathId(request)];
/** The environment named by `id` in the body. */
const bodyEnvironment: EnvironmentLocator = (request) => [(request.body as { id: number }).id];

const companyOfQuery = (request: FastifyRequest) => (request.query as { enterprise_id?: number }).enterprise_id;
const companyOfBody = (request: FastifyRequest) => (request.body as { enterprise_id: number }).enterprise_id;

/**
 * The WhatsApp lead settings of an update, when it carries any: only people who
 * manage the environment change them, and the chosen people must be of the company.
 */
function wpSettingsOf(request: FastifyRequest, env: EnvironmentRow): Partial<WpEnvironmentSettings> | null {
  const body = request.body as z.infer<typeof UpdateEnvironment>;
  if (body.wp_distribution_type === undefined && body.wp_notification_mode === undefined) return null;
  if (environmentOfRequest(request).role !== "owner") throw forbidden("Só quem gerencia o ambiente altera as configurações do WhatsApp.");
  const settings: Partial<WpEnvironmentSettings> = {};
  if (body.wp_distribution_type !== undefined) {
    const withPeople = body.wp_distribution_type === "selected_round_robin" || body.wp_distribution_type === "manual";
    const users = withPeople ? [...new Set(body.wp_selected_users ?? [])] : [];
    const db = request.server.services.db;
    if (users.some((id) => !isCompanyMember(db, env.enterprise_id, id))) throw fieldErrors({ wp_selected_users: "Pessoa fora da empresa." });
    settings.wp_distribution_type = body.wp_distribution_type;
    settings.wp_selected_users = users;
  }
  if (body.wp_notification_mode !== undefined) settings.wp_notification_mode = body.wp_notification_mode;
  return settings;
}

/** Listing, creating, renaming, deleting environments; favourites; the folder tree they sit in. */
export const environmentOperationRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, channels } = app.services;
  const stamp = () => formatDate(clock.now());

  /** An environment row as lists carry it for this user. */
  const listEntry = (env: EnvironmentRow, role: EnvironmentRole, favorites: Set<number>) => ({
    ...toWireEnvironment(env, role),
    is_favorite: favorites.has(env.id),
    can_manage: role === "owner",
  });

  /** The company's environments the user can open, each with the user's role. */
  const visibleEnvironments = (enterpriseId: number, userId: number) => {
    const out: { env: EnvironmentRow; role: EnvironmentRole }[] = [];
    for (const env of environmentsOfCompany(db, enterpriseId)) {
      const role = environmentRoleFor(db, env, userId);
      if (role) out.push({ env, role });
    }
    return out;
  };

  /** What the company hears of an environment: the record without the caller's own role. */
  const sharedRecord = (env: EnvironmentRow) => {
    const record: Record<string, unknown> = toWireEnvironment(env, null);
    for (const own of ["role_environment", "user_permission", "is_favorite"]) delete record[own];
    return record;
  };

  const folderRecord = (folder: FolderRow) => ({
    id: folder.id,
    name: folder.name,
    emoji: folder.emoji,
    color: folder.color,
    parent_id: folder.parent_id,
    enterprise_id: folder.enterprise_id,
  });

  /** A folder of the company, else a 404 naming the field. */
  const companyFolder = (enterpriseId: number, id: number | null | undefined, field: string): number | null => {
    if (id === null || id === undefined) return null;
    const folder = folderById(db, id);
    if (!folder || folder.enterprise_id !== enterpriseId) throw fieldErrors({ [field]: "Pasta não encontrada." });
    return folder.id;
  };

  /** Soft-deletes an environment with its cards; shared cards stay on their other boards when asked. */
  const deleteEnvironment = (request: FastifyRequest, env: EnvironmentRow, migrateShared: boolean) => {
    const at = stamp();
    const seq = db.transaction(() => {
      const { kept, trashed } = removeEnvironmentCards(db, env.id, migrateShared, at);
      softDeleteEnvironment(db, env.id, at);
      const scope = { enterpriseId: env.enterprise_id, environmentId: env.id };
      for (const id of trashed) app.services.recordChange("cards", id, "delete", { id }, scope);
      for (const c of kept) app.services.recordChange("cards", c.id, "update", { id: c.id }, { enterpriseId: env.enterprise_id, environmentId: c.destination });
      return app.services.recordChange("environments", env.id, "delete", { id: env.id }, scope);
    })();
    app.services.accessChanged();
    announceEnvironment(app, env, "environment.deleted", { environment_id: env.id }, socketIdOf(request));
    return seq;
  };

  /** Writes an environment's new look or place and tells the company. */
  const save = (request: FastifyRequest, next: EnvironmentRow) => {
    const seq = db.transaction(() => {
      updateEnvironmentRow(db, next);
      return app.services.recordChange("environments", next.id, "update", { id: next.id }, { enterpriseId: next.enterprise_id, environmentId: next.id });
    })();
    announceEnvironment(app, next, "environment.updated", { environment: sharedRecord(next) }, socketIdOf(request));
    return { environment: toWireEnvironment(next, environmentOfRequest(request).role), seq };
  };

  app.get<{ Querystring: z.infer<typeof CompanyQuery> }>(
    "/environment/user",
    { config: { access: { company: "member", from: companyOfQuery }, query: CompanyQuery } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      const favorites = favoriteIdsOf(db, user.id);
      return { environments: visibleEnvironments(enterprise.id, user.id).map(({ env, role }) => listEntry(env, role, favorites)) };
    },
  );

  app.get<{ Querystring: z.infer<typeof ByPermission> }>(
    "/environments/by-permission",
    { config: { access: { company: "member" }, query: ByPermission } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      const minimum = ENVIRONMENT_ROLE_RANK[request.query.min_permission];
      const favorites = favoriteIdsOf(db, user.id);
      return {
        environments: visibleEnvironments(enterprise.id, user.id)
          .filter(({ role }) => ENVIRONMENT_ROLE_RANK[role] >= minimum)
          .map(({ env, role }) => ({ ...listEntry(env, role, favorites), pipelines: pipelinesOf(db, env.id).map(toWirePipeline) })),
      };
    },
  );

  // Creating is for the company's owner and managers, as the page offers it; the creator owns the new environment.
  app.post<{ Body: z.infer<typeof CreateEnvironment> }>(
    "/environment",
    { config: { access: { company: "manager", from: companyOfBody }, body: CreateEnvironment } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      const body = request.body;
      const folderId = companyFolder(enterprise.id, body.folder_id, "folder_id");
      // The one it replaces must be the caller's own, in the same company.
      const replaced = body.old_environment_id === undefined ? undefined : environmentById(db, body.old_environment_id);
      if (body.old_environment_id !== undefined) {
        const role = replaced && replaced.enterprise_id === enterprise.id ? environmentRoleFor(db, replaced, user.id) : null;
        if (!replaced || role === null) throw notFound("Ambiente não encontrado.");
        if (role !== "owner") throw forbidden("Você não tem permissão para excluir este ambiente.");
      }
      const at = stamp();
      const { id, seq } = db.transaction(() => {
        const id = insertOwnedEnvironment(db, at, {
          enterpriseId: enterprise.id,
          name: body.name,
          photo: body.photo,
          color: body.color ?? null,
          permission: body.permission,
          folderId,
          ownerId: user.id,
        });
        const seq = app.services.recordChange("environments", id, "create", { id }, { enterpriseId: enterprise.id, environmentId: id });
        return { id, seq };
      })();
      const env = environmentById(db, id)!;
      announceEnvironment(app, env, "environment.created", { environment: sharedRecord(env) }, socketIdOf(request));
      const last = replaced ? deleteEnvironment(request, replaced, true) : seq;
      return { environment: listEntry(env, "owner", favoriteIdsOf(db, user.id)), seq: last };
    },
  );

  // Colour and emoji exclude each other: the one sent replaces the other.
  app.put<{ Body: z.infer<typeof ColorEmoji> }>(
    "/environment/color/emoji",
    { config: { access: { environment: "complete_access", from: bodyEnvironment }, body: ColorEmoji } },
    async (request) => {
      const { environment: env } = environmentOfRequest(request);
      const { color: nextColor, photo } = request.body;
      const next: EnvironmentRow = photo ? { ...env, photo, color: null, updated_at: stamp() } : { ...env, photo: "", color: nextColor ?? null, updated_at: stamp() };
      return save(request, next);
    },
  );

  app.put<{ Params: { id: string }; Body: z.infer<typeof UpdateEnvironment> }>(
    "/environment/:id",
    { config: { access: { environment: "complete_access", from: pathEnvironment }, body: UpdateEnvironment } },
    async (request) => {
      const { environment: env } = environmentOfRequest(request);
      const body = request.body;
      if (body.enterprise_id !== undefined && body.enterprise_id !== env.enterprise_id) throw fieldErrors({ enterprise_id: "Empresa diferente da do ambiente." });
      const wpSettings = wpSettingsOf(request, env);
      if (wpSettings) setEnvironmentWpSettings(db, env.id, wpSettings, stamp());
      const next: EnvironmentRow = {
        ...(wpSettings ? environmentById(db, env.id)! : env),
        name: body.name ?? env.name,
        photo: body.photo === undefined ? env.photo : (body.photo ?? ""),
        color: body.color === undefined ? env.color : body.color,
        folder_id: body.folder_id === undefined ? env.folder_id : companyFolder(env.enterprise_id, body.folder_id, "folder_id"),
        updated_at: stamp(),
      };
      return save(request, next);
    },
  );

  app.delete<{ Params: { id: string }; Body: z.infer<typeof DeleteEnvironment> }>(
    "/environment/:id",
    { config: { access: { environment: "owner", from: pathEnvironment }, body: DeleteEnvironment } },
    async (request) => {
      const { environment: env } = environmentOfRequest(request);
      // A company keeps at least one environment; the page offers to create its replacement.
      if (liveEnvironmentCount(db, env.enterprise_id) <= 1) {
        throw forbidden("Crie um novo ambiente para substituir o atual, pois ele não pode ser excluído sem que haja pelo menos um ativo.");
      }
      return { message: "Ambiente excluído.", seq: deleteEnvironment(request, env, request.body.migrate_shared_cards) };
    },
  );

  app.get<{ Params: { id: string } }>(
    "/environment/:id/shared-cards-preview",
    { config: { access: { environment: "owner", from: pathEnvironment } } },
    async (request) => {
      const { environment: env } = environmentOfRequest(request);
      const shared = sharedCardsOf(db, env.id);
      const byDestination = new Map<number, number>();
      for (const c of shared) byDestination.set(c.destination, (byDestination.get(c.destination) ?? 0) + 1);
      return {
        total: shared.length,
        destination_environments: [...byDestination].map(([id, cards]) => ({ id, name: environmentById(db, id)?.name ?? "", cards })),
        // this stand-in keeps no custom fields
        custom_fields: { total: 0 },
        cards: shared.map((c) => ({ id: c.id, has_custom_fields: false, was_trashed: c.was_trashed, becomes_root_task: c.becomes_root_task })),
      };
    },
  );

  app.get<{ Params: { id: string } }>("/environment/:id/tags", { config: { access: { environment: "view", from: pathEnvironment } } }, async (request) => ({
    tags: labelsOfEnvironment(db, environmentOfRequest(request).environment.id).map((label) => ({ id: label.id, name: label.name, color: label.color })),
  }));

  app.post<{ Params: { id: string } }>(
    "/environment/:id/favorite",
    { config: { access: { environment: "view", from: pathEnvironment } } },
    async (request) => {
      const { environment: env } = environmentOfRequest(request);
      const isFavorite = toggleFavorite(db, env.id, authOf(request).user.id, stamp());
      return { data: { is_favorite: isFavorite } };
    },
  );

  // ---- the folder tree the environments sit in ------------------------------------------

  app.get<{ Querystring: z.infer<typeof FolderQuery> }>(
    "/folder",
    { config: { access: { company: "member", from: companyOfQuery }, query: FolderQuery } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      if (request.query.user_id !== undefined && request.query.user_id !== user.id) throw forbidden("Você só pode consultar as suas pastas.");
      const favorites = favoriteIdsOf(db, user.id);
      const visible = visibleEnvironments(enterprise.id, user.id).map(({ env, role }) => listEntry(env, role, favorites));
      const folders = foldersOfCompany(db, enterprise.id);
      const known = new Set(folders.map((f) => f.id));
      const inFolder = (id: number) => visible.filter((e) => e.folder_id === id);
      const build = (folder: FolderRow, depth: number): Record<string, unknown> => ({
        ...folderRecord(folder),
        environments: inFolder(folder.id),
        children: depth > 20 ? [] : folders.filter((f) => f.parent_id === folder.id).map((f) => build(f, depth + 1)),
      });
      return {
        folders: folders.filter((f) => f.parent_id === null || !known.has(f.parent_id)).map((f) => ({ folder: build(f, 0) })),
        environments: visible.filter((e) => e.folder_id === null || !known.has(e.folder_id)),
        favorite_environments: visible.filter((e) => e.is_favorite),
        sidebar_style: sidebarStyleOf(db, enterprise.id, user.id),
      };
    },
  );

  // One folder of the tree with its environments and sub-folders; its company comes from the folder itself.
  app.get<{ Params: { id: string } }>(
    "/folder/:id",
    {
      config: {
        access: {
          company: "member",
          from: (request) => {
            const folder = folderById(request.server.services.db, pathId(request));
            if (!folder) throw notFound("Pasta não encontrada.");
            return folder.enterprise_id;
          },
        },
      },
    },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      const favorites = favoriteIdsOf(db, user.id);
      const visible = visibleEnvironments(enterprise.id, user.id).map(({ env, role }) => listEntry(env, role, favorites));
      const folders = foldersOfCompany(db, enterprise.id);
      const build = (folder: FolderRow, depth: number): Record<string, unknown> => ({
        ...folderRecord(folder),
        environments: visible.filter((e) => e.folder_id === folder.id),
        children: depth > 20 ? [] : folders.filter((f) => f.parent_id === folder.id).map((f) => build(f, depth + 1)),
      });
      const folder = folders.find((f) => f.id === pathId(request))!;
      return { folder: build(folder, 0) };
    },
  );

  app.post<{ Body: z.infer<typeof CreateFolder> }>(
    "/folder",
    { config: { access: { company: "manager", from: companyOfBody }, body: CreateFolder } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const body = request.body;
      const parentId = companyFolder(enterprise.id, body.parent_id, "parent_id");
      const at = stamp();
      const { id, seq } = db.transaction(() => {
        const id = insertFolder(db, at, { enterpriseId: enterprise.id, userId: authOf(request).user.id, name: body.name, emoji: body.emoji, color: body.color ?? null, parentId });
        return { id, seq: app.services.recordChange("folders", id, "create", { id }, { enterpriseId: enterprise.id }) };
      })();
      const folder = folderById(db, id)!;
      app.services.trigger(channels.enterprise(enterprise.id), "folder.created", { folder }, socketIdOf(request));
      return { folder, seq };
    },
  );
};
