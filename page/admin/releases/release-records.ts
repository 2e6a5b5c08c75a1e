export type ReleaseStatus = "draft" | "published" | "archived";

export const RELEASE_TARGETS = [
  { target: "windows-x86_64", menuLabel: "Windows (x86_64)", cardLabel: "Windows" },
  { target: "darwin-aarch64", menuLabel: "macOS (Apple Silicon)", cardLabel: "macOS (Apple Silicon)" },
  { target: "darwin-x86_64", menuLabel: "macOS (Intel)", cardLabel: "macOS (Intel)" },
  { target: "linux-x86_64", menuLabel: "Linux (x86_64)", cardLabel: "Linux" },
] as const;

export const RELEASE_STATUS: Record<ReleaseStatus, { label: string; badge: "secondary" | "default" | "outline" }> = {
  draft: { label: "Rascunho", badge: "secondary" },
  published: { label: "Publicada", badge: "default" },
  archived: { label: "Arquivada", badge: "outline" },
};

export interface ReleaseAsset {
  id: number;
  target: string;
  kind: string;
  installer_url: string;
  file_size: number | null;
}

export interface Release {
  id: number;
  version: string;
  status: ReleaseStatus;
  is_critical: boolean;
  rollout_percent: number;
  assets: ReleaseAsset[];
  created_at: string | null;
  published_at: string | null;
}

export interface LatestEntry {
  version: string;
  is_critical: boolean;
  published_at: string | null;
  downloads_count: number;
  download_url: string;
}

/** The newest published version per target; a target without one is absent. */
export type LatestRelease = Partial<Record<string, LatestEntry>>;

export interface ReleaseConfirmation {
  release: Release;
  kind: "publish" | "critical-toggle";
  critical: boolean;
}

const record = (value: unknown): Record<string, unknown> => (value && typeof value === "object" ? (value as Record<string, unknown>) : {});
const text = (value: unknown) => (typeof value === "string" ? value : "");
const num = (value: unknown, fallback = 0) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);
const date = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);
const STATUSES: readonly ReleaseStatus[] = ["draft", "published", "archived"];

export function parseRelease(value: unknown): Release {
  const raw = record(value);
  const status = STATUSES.find((s) => s === raw.status) ?? "draft";
  return {
    id: num(raw.id),
    version: text(raw.version),
    status,
    is_critical: raw.is_critical === true || raw.is_critical === 1,
    rollout_percent: num(raw.rollout_percent),
    assets: (Array.isArray(raw.assets) ? raw.assets : []).map((asset) => {
      const a = record(asset);
      return { id: num(a.id), target: text(a.target), kind: text(a.kind), installer_url: text(a.installer_url), file_size: typeof a.file_size === "number" ? a.file_size : null };
    }),
    created_at: date(raw.created_at),
    published_at: date(raw.published_at),
  };
}

export const parseReleaseList = (value: unknown): Release[] => {
  const data = record(value).data;
  return Array.isArray(data) ? data.map(parseRelease) : [];
};

export function parseLatestRelease(value: unknown): LatestRelease {
  const latest: LatestRelease = {};
  for (const [target, entry] of Object.entries(record(value))) {
    if (!entry || typeof entry !== "object") continue;
    const e = record(entry);
    latest[target] = {
      version: text(e.version),
      is_critical: e.is_critical === true,
      published_at: date(e.published_at),
      downloads_count: num(e.downloads_count),
      download_url: text(e.download_url),
    };
  }
  return latest;
}
