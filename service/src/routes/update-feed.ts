import fs from "node:fs";
import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { pathId, pathText } from "../auth/access.js";
import { notFound } from "../errors.js";
import { assetsOf, compareVersions, releaseById, releasesNewestFirst, type ReleaseRow } from "../models/releases.js";
import { UpdateSigner } from "../update-signing.js";

const PLATFORM = /^[a-z0-9_]+-[a-z0-9_]+$/;
const VERSION = /^v?\d+\.\d+\.\d+(?:[-+][0-9A-Za-z.-]+)?$/;
const FeedControl = z.object({ tamper: z.boolean() });

/** The bytes of a test package: a program that names its version. */
const packageOf = (version: string) => Buffer.from(`#!/bin/sh\necho "Vorn ${version}"\n`);

/**
 * The updater's feed: the newest published release above the caller's version
 * with a build for its platform. Packages are signed by a key made for the
 * tests, so the feed offers updates only in test mode; elsewhere it answers
 * that there is none.
 */
export const updateFeedRoutes: FastifyPluginAsync = async (app) => {
  const { db, settings } = app.services;
  const signer = settings.testMode ? new UpdateSigner(settings.updateSigningKeyFile ? fs.readFileSync(settings.updateSigningKeyFile) : undefined) : null;
  let tamper = false;

  const offerFor = (platform: string, current: string): ReleaseRow | undefined => {
    const published = releasesNewestFirst(db).filter((r) => r.status === "published" && compareVersions(r.version, current) > 0);
    const assets = assetsOf(
      db,
      published.map((r) => r.id),
    );
    return published.find((r) => (assets.get(r.id) ?? []).some((a) => a.target === platform && a.kind === "installer"));
  };

  app.get("/desktop/updates/:platform/:current_version", { config: { access: "public" } }, async (request, reply) => {
    const platform = pathText(request, "platform");
    const current = pathText(request, "current_version");
    if (!PLATFORM.test(platform) || !VERSION.test(current)) throw notFound("Plataforma ou versão desconhecida.");
    const release = signer ? offerFor(platform, current.replace(/^v/, "")) : undefined;
    if (!signer || !release) return reply.code(204).send();
    const file = `vorn-${release.version}-${platform}`;
    const bytes = packageOf(release.version);
    // a tampered feed signs other bytes than it serves, as a swapped package would look
    const signed = tamper ? Buffer.concat([bytes, Buffer.from("#")]) : bytes;
    return {
      version: release.version,
      notes: (db.prepare("SELECT notes FROM releases WHERE id = ?").pluck().get(release.id) as string | null) ?? "",
      pub_date: release.published_at ? `${release.published_at.replace(" ", "T")}Z` : null,
      url: `${app.services.publicOrigin}/api/desktop/packages/${release.id}/${platform}`,
      signature: signer.signature(signed, release.version, file),
    };
  });

  app.get("/desktop/packages/:id/:platform", { config: { access: "public" } }, async (request, reply) => {
    const release = signer ? releaseById(db, pathId(request)) : undefined;
    const platform = pathText(request, "platform");
    if (!release || release.status !== "published" || !(assetsOf(db, [release.id]).get(release.id) ?? []).some((a) => a.target === platform)) {
      throw notFound("Pacote não encontrado.");
    }
    return reply.type("application/octet-stream").send(packageOf(release.version));
  });

  if (!signer) return;
  app.get("/__test/update-feed", { config: { access: "public" } }, async () => ({ pubkey: signer.publicKey, tamper }));
  app.post<{ Body: z.infer<typeof FeedControl> }>("/__test/update-feed", { config: { access: "public", body: FeedControl } }, async (request) => {
    tamper = request.body.tamper;
    return { tamper };
  });
};
