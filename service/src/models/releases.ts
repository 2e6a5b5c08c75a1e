import type { Db } from "../db/database.js";

export type ReleaseStatus = "draft" | "published" | "archived";

export interface ReleaseAssetRow {
  id: number;
  release_id: number;
  target: string;
  kind: string;
  installer_url: string;
  file_size: number | null;
  downloads_count: number;
}

export interface ReleaseRow {
  id: number;
  version: string;
  status: ReleaseStatus;
  is_critical: number;
  rollout_percent: number;
  created_at: string;
  published_at: string | null;
}

/** Dotted versions part by part, each part read by its leading digits (none = 0). */
export function compareVersions(a: string, b: string): number {
  const left = a.split(".");
  const right = b.split(".");
  for (let i = 0; i < Math.max(left.length, right.length); i++) {
    const difference = (Number.parseInt(left[i] ?? "", 10) || 0) - (Number.parseInt(right[i] ?? "", 10) || 0);
    if (difference !== 0) return Math.sign(difference);
  }
  return 0;
}

const newestFirst = (a: ReleaseRow, b: ReleaseRow) => compareVersions(b.version, a.version) || b.id - a.id;

export function releaseById(db: Db, id: number): ReleaseRow | undefined {
  return db.prepare("SELECT * FROM releases WHERE id = ?").get(id) as ReleaseRow | undefined;
}

export function assetsOf(db: Db, releaseIds: number[]): Map<number, ReleaseAssetRow[]> {
  const byRelease = new Map<number, ReleaseAssetRow[]>();
  if (releaseIds.length === 0) return byRelease;
  const rows = db
    .prepare(`SELECT * FROM release_assets WHERE release_id IN (SELECT value FROM json_each(?)) ORDER BY id`)
    .all(JSON.stringify(releaseIds)) as ReleaseAssetRow[];
  for (const row of rows) byRelease.set(row.release_id, [...(byRelease.get(row.release_id) ?? []), row]);
  return byRelease;
}

/** Every release, newest version first. */
export function releasesNewestFirst(db: Db): ReleaseRow[] {
  return (db.prepare("SELECT * FROM releases").all() as ReleaseRow[]).sort(newestFirst);
}

/** The greatest published version, or undefined when nothing is published. */
export function highestPublished(db: Db): string | undefined {
  const versions = db.prepare("SELECT version FROM releases WHERE status = 'published'").pluck().all() as string[];
  return versions.sort((a, b) => compareVersions(b, a))[0];
}

/** Why a release may not be published, or null when it may: a draft with files, above every published version. */
export function publishRefusal(db: Db, release: ReleaseRow): string | null {
  if (release.status !== "draft") return "Só um rascunho pode ser publicado.";
  if ((db.prepare("SELECT COUNT(*) FROM release_assets WHERE release_id = ?").pluck().get(release.id) as number) === 0) {
    return "A versão não tem arquivos para publicar.";
  }
  const highest = highestPublished(db);
  if (highest !== undefined && compareVersions(release.version, highest) <= 0) return `A versão precisa ser maior que ${highest}, a última publicada.`;
  return null;
}

export function publishRelease(db: Db, id: number, critical: boolean | undefined, at: string): void {
  db.prepare("UPDATE releases SET status = 'published', published_at = ?, is_critical = COALESCE(?, is_critical) WHERE id = ?").run(
    at,
    critical === undefined ? null : critical ? 1 : 0,
    id,
  );
}

export function setReleaseCritical(db: Db, id: number, critical: boolean): void {
  db.prepare("UPDATE releases SET is_critical = ? WHERE id = ?").run(critical ? 1 : 0, id);
}

export function deleteRelease(db: Db, id: number): void {
  db.prepare("DELETE FROM releases WHERE id = ?").run(id);
}

/** For each target, the newest published release with a file for it, and that file (the installer first). */
export function latestByTarget(db: Db): Map<string, { release: ReleaseRow; asset: ReleaseAssetRow }> {
  const published = (db.prepare("SELECT * FROM releases WHERE status = 'published'").all() as ReleaseRow[]).sort(newestFirst);
  const assets = assetsOf(
    db,
    published.map((r) => r.id),
  );
  const latest = new Map<string, { release: ReleaseRow; asset: ReleaseAssetRow }>();
  for (const release of published) {
    const files = [...(assets.get(release.id) ?? [])].sort((a, b) => Number(b.kind === "installer") - Number(a.kind === "installer"));
    for (const asset of files) if (!latest.has(asset.target)) latest.set(asset.target, { release, asset });
  }
  return latest;
}
