import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, pathId } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { HttpError, notFound } from "../errors.js";
import {
  assetsOf,
  deleteRelease,
  latestByTarget,
  publishRefusal,
  publishRelease,
  releaseById,
  releasesNewestFirst,
  setReleaseCritical,
  type ReleaseAssetRow,
  type ReleaseRow,
} from "../models/releases.js";
import { recordStaffAction } from "../models/staff-audit.js";
import { wire } from "../wire.js";

/** The whole list the releases page reads in one request. */
const MAX_RELEASES_PER_PAGE = 500;

const ListQuery = z.object({
  page: wire.int().min(1).default(1),
  per_page: wire.int().min(1).default(50).transform((n) => Math.min(n, MAX_RELEASES_PER_PAGE)),
});
/** A release is published (once) and its critical flag turned; nothing else changes here. */
const ReleaseChange = z
  .strictObject({ status: z.literal("published", "Só é possível publicar.").optional(), is_critical: z.boolean("Valor inválido.").optional() })
  .refine((change) => change.status !== undefined || change.is_critical !== undefined, { message: "Nada a alterar.", path: ["body"] });

const refusal = (message: string) => new HttpError(422, message, { errors: { status: [message] } });

function wireAsset(asset: ReleaseAssetRow) {
  return { id: asset.id, target: asset.target, kind: asset.kind, installer_url: asset.installer_url, file_size: asset.file_size };
}

function wireRelease(release: ReleaseRow, assets: ReleaseAssetRow[]) {
  return {
    id: release.id,
    version: release.version,
    status: release.status,
    is_critical: release.is_critical === 1,
    rollout_percent: release.rollout_percent,
    assets: assets.map(wireAsset),
    created_at: release.created_at,
    published_at: release.published_at,
  };
}

export const releaseRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const releaseOf = (request: FastifyRequest) => {
    const release = releaseById(db, pathId(request));
    if (!release) throw notFound("Versão não encontrada.");
    return release;
  };
  const oneRelease = (release: ReleaseRow) => wireRelease(release, assetsOf(db, [release.id]).get(release.id) ?? []);

  app.get<{ Querystring: z.infer<typeof ListQuery> }>("/admin/releases", { config: { access: "staff", query: ListQuery } }, async (request) => {
    const { page, per_page: perPage } = request.query;
    const all = releasesNewestFirst(db);
    const shown = all.slice((page - 1) * perPage, page * perPage);
    const assets = assetsOf(
      db,
      shown.map((r) => r.id),
    );
    return {
      data: shown.map((r) => wireRelease(r, assets.get(r.id) ?? [])),
      current_page: page,
      last_page: Math.max(1, Math.ceil(all.length / perPage)),
      per_page: perPage,
      total: all.length,
    };
  });

  app.get("/admin/releases/:id", { config: { access: "staff" } }, async (request) => oneRelease(releaseOf(request)));

  app.patch<{ Body: z.infer<typeof ReleaseChange> }>("/admin/releases/:id", { config: { access: "staff", body: ReleaseChange } }, async (request) => {
    const release = releaseOf(request);
    const { status, is_critical: critical } = request.body;
    const staffId = authOf(request).user.id;
    const at = formatDate(clock.now());
    db.transaction(() => {
      if (status === "published") {
        const refused = publishRefusal(db, release);
        if (refused) throw refusal(refused);
        publishRelease(db, release.id, critical, at);
        recordStaffAction(db, staffId, "release.publish", `release:${release.id}`, { version: release.version, is_critical: critical ?? release.is_critical === 1 }, at);
        return;
      }
      if (critical === undefined) return;
      if (release.status === "draft") throw refusal("Um rascunho fica crítico ao ser publicado.");
      setReleaseCritical(db, release.id, critical);
      recordStaffAction(db, staffId, "release.critical", `release:${release.id}`, { version: release.version, is_critical: critical }, at);
    })();
    return oneRelease(releaseById(db, release.id)!);
  });

  app.delete("/admin/releases/:id", { config: { access: "staff" } }, async (request) => {
    const release = releaseOf(request);
    // installed applications may already run a published version
    if (release.status !== "draft") throw refusal("Só um rascunho pode ser excluído.");
    db.transaction(() => {
      deleteRelease(db, release.id);
      recordStaffAction(db, authOf(request).user.id, "release.delete", `release:${release.id}`, { version: release.version }, formatDate(clock.now()));
    })();
    return { message: "Versão excluída." };
  });

  // What installed applications read before updating: the newest published version of each build.
  app.get("/releases/latest", { config: { access: "public" } }, async () => {
    const answer: Record<string, unknown> = {};
    for (const [target, { release, asset }] of latestByTarget(db)) {
      answer[target] = {
        version: release.version,
        is_critical: release.is_critical === 1,
        published_at: release.published_at,
        downloads_count: asset.downloads_count,
        download_url: asset.installer_url,
      };
    }
    return answer;
  });
};
