import type { Release, ReleaseAsset } from "./release-records";

export const RELEASES_PER_PAGE = 15;

/** The leading digits of a version part; none count as 0. */
const partValue = (part: string | undefined) => {
  const digits = /^\d+/.exec(part ?? "");
  return digits ? Number.parseInt(digits[0], 10) : 0;
};

/** Dotted versions part by part: the sign of the first difference, 0 when all parts agree. */
export function compareVersions(a: string, b: string): number {
  const left = a.split(".");
  const right = b.split(".");
  for (let i = 0; i < Math.max(left.length, right.length); i++) {
    const difference = partValue(left[i]) - partValue(right[i]);
    if (difference !== 0) return Math.sign(difference);
  }
  return 0;
}

/** Newest version first; equal versions by the higher id. */
export const sortReleases = (releases: readonly Release[]) => [...releases].sort((a, b) => compareVersions(b.version, a.version) || b.id - a.id);

export function highestPublishedVersion(releases: readonly Release[]): string | undefined {
  let highest: string | undefined;
  for (const release of releases) {
    if (release.status === "published" && (highest === undefined || compareVersions(release.version, highest) > 0)) highest = release.version;
  }
  return highest;
}

/** A draft with files, newer than every published version. */
export function canPublish(release: Release, highestPublished: string | undefined): boolean {
  return release.status === "draft" && release.assets.length > 0 && (highestPublished === undefined || compareVersions(release.version, highestPublished) > 0);
}

export const pageCount = (total: number) => Math.max(1, Math.ceil(total / RELEASES_PER_PAGE));

/** The page asked for, capped at the last, and its releases. */
export function releasePage(releases: readonly Release[], asked: number): { page: number; pages: number; shown: Release[] } {
  const pages = pageCount(releases.length);
  const page = Math.min(Math.max(1, asked), pages);
  return { page, pages, shown: releases.slice((page - 1) * RELEASES_PER_PAGE, page * RELEASES_PER_PAGE) };
}

/** By target word; within one target the installer first, the rest in the answer's order. */
export const sortAssets = (assets: readonly ReleaseAsset[]) =>
  assets
    .map((asset, index) => ({ asset, index }))
    .sort((a, b) => {
      if (a.asset.target !== b.asset.target) return a.asset.target < b.asset.target ? -1 : 1;
      const installer = Number(b.asset.kind === "installer") - Number(a.asset.kind === "installer");
      return installer || a.index - b.index;
    })
    .map(({ asset }) => asset);

/** Megabytes with one decimal; "—" when missing or zero. */
export const fileSize = (bytes: number | null | undefined) => (bytes ? `${(bytes / 1_048_576).toFixed(1)} MB` : "—");

/** The count and " release", with "s" unless exactly 1. */
export const releaseCount = (count: number) => `${count} release${count === 1 ? "" : "s"}`;
