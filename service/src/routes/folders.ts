import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentOfRequest, membershipOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { folderById, type FolderRow } from "../models/environment-operations.js";
import { deleteFolderTree, folderSubtree, placeEnvironment, renameFolder, saveSidebarStyle, setFolderParent } from "../models/folders.js";
import { socketIdOf } from "../services.js";
import { fieldErrors, wire } from "../wire.js";
import { announceEnvironment } from "./environment-events.js";

const color = () => z.preprocess((v) => (v === "" ? null : v), wire.color().nullable());

// `parent_id` is accepted but not read: every editor sends null, and a rename
// must not move the folder; re-parenting goes through the move route.
const UpdateFolder = z.object({
  name: wire.text(120).min(1, "Informe o nome da pasta."),
  parent_id: z.unknown().optional(),
  emoji: wire.text(32).nullish(),
  color: color().optional(),
});

const MoveFolder = z.object({
  folder_id: wire.id(),
  folder_to_id: z.union([z.literal("null").transform(() => null), wire.id()]),
});

const MoveItem = z.object({
  item_type: z.literal("environment", "Só ambientes podem ser movidos assim."),
  item_id: wire.id(),
  target_folder_id: wire.id().nullable(),
  position: wire.int().min(0).optional(),
});

// A place is a whole number; a folder entry holds its place, open state and inner order.
const place = z.number().int().min(0).max(1_000_000);
const folderEntry = z.looseObject({
  position: place.optional(),
  is_open: z.boolean().optional(),
  sort: z.record(z.string().max(64), place).optional(),
});
const SidebarStyle = z.object({
  sidebar_style: z
    .record(z.string().regex(/^(folder|ambiente)_[\w]{1,40}$/, "Chave inválida."), z.union([place, folderEntry]))
    .refine((map) => Object.keys(map).length <= 5000, "Mapa grande demais."),
});

/** The company of the folder named in the path. */
const folderCompany = (field: "path" | "query") => (request: FastifyRequest) => {
  const id = field === "path" ? pathId(request) : Number((request.query as { folder_id?: unknown }).folder_id);
  const folder = Number.isInteger(id) && id > 0 ? folderById(request.server.services.db, id) : undefined;
  if (!folder) throw notFound("Pasta não encontrada.");
  return folder.enterprise_id;
};

const bodyItem: EnvironmentLocator = (request) => [(request.body as { item_id: number }).item_id];

/** Renaming, moving and deleting folders; placing environments in them; each user's order of the tree. */
export const folderRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, channels } = app.services;
  const stamp = () => formatDate(clock.now());

  const changed = (request: FastifyRequest, folder: FolderRow, op: "update" | "delete", event: string) => {
    const seq = app.services.recordChange("folders", folder.id, op, { id: folder.id }, { enterpriseId: folder.enterprise_id });
    app.services.trigger(channels.enterprise(folder.enterprise_id), event, { folder_id: folder.id }, socketIdOf(request));
    return seq;
  };

  const folderOf = (request: FastifyRequest, id: number) => {
    const folder = folderById(db, id);
    if (!folder || folder.enterprise_id !== membershipOfRequest(request).enterprise.id) throw notFound("Pasta não encontrada.");
    return folder;
  };

  app.put<{ Params: { id: string }; Body: z.infer<typeof UpdateFolder> }>(
    "/folder/:id",
    { config: { access: { company: "manager", from: folderCompany("path") }, body: UpdateFolder } },
    async (request) => {
      const folder = folderOf(request, pathId(request));
      const body = request.body;
      const seq = db.transaction(() => {
        renameFolder(db, folder.id, { name: body.name, emoji: body.emoji ?? folder.emoji, color: body.color === undefined ? folder.color : body.color }, stamp());
        return changed(request, folder, "update", "folder.updated");
      })();
      return { folder: folderById(db, folder.id), seq };
    },
  );

  app.delete<{ Params: { id: string } }>(
    "/folder/:id",
    { config: { access: { company: "manager", from: folderCompany("path") } } },
    async (request) => {
      const folder = folderOf(request, pathId(request));
      const seq = db.transaction(() => {
        const at = stamp();
        for (const id of deleteFolderTree(db, folder, at)) {
          app.services.recordChange("environments", id, "update", { id }, { enterpriseId: folder.enterprise_id, environmentId: id });
        }
        return changed(request, folder, "delete", "folder.deleted");
      })();
      return { message: "Pasta deletada.", seq };
    },
  );

  // A GET that changes data, as the page calls it: never cached anywhere on the way.
  app.get<{ Querystring: z.infer<typeof MoveFolder> }>(
    "/folder/move-folder-to-folder",
    { config: { access: { company: "manager", from: folderCompany("query") }, query: MoveFolder } },
    async (request, reply) => {
      reply.header("Cache-Control", "no-store");
      const folder = folderOf(request, request.query.folder_id);
      const target = request.query.folder_to_id === null ? null : folderOf(request, request.query.folder_to_id);
      if (target && folderSubtree(db, folder).includes(target.id)) {
        throw fieldErrors({ folder_to_id: "Uma pasta não pode ir para dentro dela mesma." });
      }
      const seq = db.transaction(() => {
        setFolderParent(db, folder.id, target?.id ?? null, stamp());
        return changed(request, folder, "update", "folder.updated");
      })();
      return { message: "Pasta movida.", seq };
    },
  );

  // Placing an environment in a folder changes it for the whole company: as renaming it, for those who may configure it.
  app.post<{ Body: z.infer<typeof MoveItem> }>(
    "/folder/move-item",
    { config: { access: { environment: "complete_access", from: bodyItem }, body: MoveItem } },
    async (request) => {
      const { environment: env } = environmentOfRequest(request);
      const target = request.body.target_folder_id === null ? null : folderById(db, request.body.target_folder_id);
      if (target === undefined || (target && target.enterprise_id !== env.enterprise_id)) throw fieldErrors({ target_folder_id: "Pasta não encontrada." });
      const seq = db.transaction(() => {
        placeEnvironment(db, env.id, target?.id ?? null, stamp());
        return app.services.recordChange("environments", env.id, "update", { id: env.id }, { enterpriseId: env.enterprise_id, environmentId: env.id });
      })();
      announceEnvironment(app, env, "folder.updated", { environment_id: env.id }, socketIdOf(request));
      return { message: "Ambiente movido.", seq };
    },
  );

  app.put<{ Body: z.infer<typeof SidebarStyle> }>(
    "/folder/sidebar-style",
    { config: { access: { company: "member" }, body: SidebarStyle } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      saveSidebarStyle(db, enterprise.id, authOf(request).user.id, request.body.sidebar_style, stamp());
      return { data: { sidebar_style: request.body.sidebar_style } };
    },
  );
};
