import { z } from "zod";
import { settings } from "../../core/config";
import { safeImageSrc } from "../../core/links";

const text = z.string().nullish().catch(null);
const person = z.object({ id: z.union([z.number(), z.string()]).nullish(), name: text, avatar: text, photo_url: text }).partial().nullish().catch(null);

/** A saved shape of an environment, as the catalogue and detail pages read it; the loosely typed parts are read by the helpers below. */
export const environmentModelSchema = z
  .object({
    id: z.coerce.number(),
    uuid: text,
    name: text,
    description: text,
    icon: text,
    emoji: text,
    color: text,
    thumbnail: text,
    public: z.union([z.boolean(), z.number()]).nullish().catch(null),
    category: z.unknown().optional(),
    categories: z.unknown().optional(),
    views: z.unknown().optional(),
    visualization_types: z.unknown().optional(),
    pipelines: z.unknown().optional(),
    columns: z.unknown().optional(),
    stages: z.unknown().optional(),
    tags: z.unknown().optional(),
    etiquetas: z.unknown().optional(),
    status: text,
    user_id: z.union([z.number(), z.string()]).nullish().catch(null),
    creator: person,
    author: person,
    enterprise: z.unknown().optional(),
    downloads_count: z.coerce.number().nullish().catch(null),
  })
  .passthrough();

export type EnvironmentModel = z.infer<typeof environmentModelSchema>;

export function parseEnvironmentModel(value: unknown): EnvironmentModel | null {
  const parsed = environmentModelSchema.safeParse(value);
  return parsed.success ? parsed.data : null;
}

export function parseEnvironmentModels(value: unknown): EnvironmentModel[] {
  return Array.isArray(value) ? value.flatMap((entry) => parseEnvironmentModel(entry) ?? []) : [];
}

export interface TemplateCategory {
  name: string;
  color: string | null;
}

function jsonOrText(value: string): unknown {
  try {
    return JSON.parse(value);
  } catch {
    return value.trim() === "" ? null : value.trim();
  }
}

/** Any of the category shapes the service sends (names, objects, one object, a JSON text of either, a plain name). */
export function parseTemplateCategories(value: unknown): TemplateCategory[] {
  if (value === null || value === undefined || value === "") return [];
  if (typeof value === "string") {
    const parsed = jsonOrText(value);
    return typeof parsed === "string" ? [{ name: parsed, color: null }] : parseTemplateCategories(parsed);
  }
  const list = Array.isArray(value) ? value : [value];
  return list.flatMap((entry): TemplateCategory[] => {
    if (typeof entry === "string") return entry.trim() ? [{ name: entry.trim(), color: null }] : [];
    if (entry && typeof entry === "object") {
      const record = entry as Record<string, unknown>;
      const name = typeof record.name === "string" && record.name ? record.name : typeof record.slug === "string" ? record.slug : "";
      return name ? [{ name, color: typeof record.color === "string" ? record.color : null }] : [];
    }
    return [];
  });
}

export const modelCategories = (model: EnvironmentModel) => parseTemplateCategories(model.category ?? model.categories);

/** A list, an object of values, or a JSON text of either, as a list. */
function valuesOf(value: unknown): unknown[] {
  const read = typeof value === "string" ? jsonOrText(value) : value;
  if (Array.isArray(read)) return read;
  if (read && typeof read === "object") return Object.values(read);
  return [];
}

export const DEFAULT_VIEWS = ["board", "list", "calendar", "dashboard"];

export function modelViews(model: EnvironmentModel): string[] {
  const views = valuesOf(model.views ?? model.visualization_types).filter((v): v is string => typeof v === "string");
  return views.length > 0 ? views : DEFAULT_VIEWS;
}

export function modelColumns(model: EnvironmentModel): string[] {
  return valuesOf(model.pipelines ?? model.columns ?? model.stages).flatMap((entry) => {
    if (typeof entry === "string") return [entry];
    const record = (entry ?? {}) as Record<string, unknown>;
    const name = record.name ?? record.title;
    return typeof name === "string" && name ? [name] : [];
  });
}

export function modelTags(model: EnvironmentModel): TemplateCategory[] {
  return valuesOf(model.tags ?? model.etiquetas).flatMap((entry) => {
    const record = (entry ?? {}) as Record<string, unknown>;
    return typeof record.name === "string" && record.name ? [{ name: record.name, color: typeof record.color === "string" && record.color ? record.color : "#757575" }] : [];
  });
}

/** 1,530 shows "1k+"; below a thousand the number itself. */
export function formatDownloads(count: number | null | undefined): string {
  const n = count ?? 0;
  return n >= 1000 ? `${Math.floor(n / 1000)}k+` : String(n);
}

/** The first two letters of the name, in capitals; "--" without a name. */
export function templateInitials(name: string | null | undefined): string {
  const trimmed = (name ?? "").trim();
  return trimmed ? trimmed.slice(0, 2).toUpperCase() : "--";
}

export type TemplateIcon = { kind: "image"; src: string } | { kind: "color"; color: string } | { kind: "emoji"; emoji: string };

/** The service's host: the API base without its "/api" ending. */
const serviceHost = () => settings.apiBaseUrl.replace(/\/api\/?$/, "");

/**
 * How a template's icon shows: an address becomes an image (a relative path
 * on the service's host) only when it passes the image-source check; a colour
 * text a square; anything else an emoji; no icon the colour.
 */
export function templateIcon(model: Pick<EnvironmentModel, "icon" | "emoji" | "color">): TemplateIcon {
  const value = (model.icon || model.emoji || "").trim();
  const fallback: TemplateIcon = { kind: "color", color: model.color || "#5A1980" };
  if (value === "") return fallback;
  if (value.includes("/") || value.includes("http")) {
    if (/^data:image\//i.test(value)) return { kind: "image", src: value };
    // Another scheme (javascript:, file: …) is never loaded.
    const hasScheme = /^[a-z][a-z0-9+.-]*:/i.test(value);
    const absolute = hasScheme ? value : `${serviceHost()}/${value.replace(/^\/+/, "")}`;
    const src = safeImageSrc(absolute);
    return src ? { kind: "image", src } : fallback;
  }
  if (/^(#|rgb|hsl)/i.test(value)) return { kind: "color", color: value };
  return { kind: "emoji", emoji: value };
}

/** Whether the template is the user's own: by id or name, or when it names no maker at all. */
export function isOwnTemplate(model: EnvironmentModel, user: { id: number; name?: string | null } | null): boolean {
  if (!user) return false;
  const { creator, author } = model;
  if (!creator && !author) return true;
  const ids = [model.user_id, creator?.id, author?.id].filter((v) => v !== null && v !== undefined).map(String);
  if (ids.includes(String(user.id))) return true;
  return Boolean(user.name) && (creator?.name === user.name || author?.name === user.name);
}
