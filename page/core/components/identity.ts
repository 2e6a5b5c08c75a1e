import { settings } from "../config";

/** Who an avatar stands for, merged from any number of user-like records. */
export interface Identity {
  id: string | number | null;
  name: string;
  photo: string | null;
  color: string | null;
  letter: string | null;
}

export interface AvatarOption {
  value: string;
  name: string;
  color: string | null;
  letter: string | null;
  photoUrl: string | null;
}

type Rec = Record<string, unknown>;

// Generated-avatar services draw a letter we draw ourselves, so their pictures are skipped.
const GENERATED_AVATAR_HOSTS = ["ui-avatars.com", "api.dicebear.com", "avatar.vercel.sh"];
const FILE_HOST = new URL(settings.apiBaseUrl).origin;

const FIRST_PHOTO_FIELDS = ["profile_photo_path", "profile_photo_url", "profile_photo", "profile_picture"];
const SECOND_PHOTO_FIELDS = ["photo_url", "photoUrl", "photo", "avatar_url", "avatarUrl", "avatar", "urlFoto", "foto"];
const SIMPLE_PHOTO_FIELDS = [
  "profile_photo_path", "profile_photo_url", "profile_photo", "photo_url", "photoUrl", "photo", "avatar_url", "avatar", "urlFoto", "foto",
];

function isRec(value: unknown): value is Rec {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

function text(value: unknown): string | null {
  if (typeof value === "string" && value.trim() !== "") return value.trim();
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return null;
}

/** Each record as itself and, when it has one, its nested user. */
function expand(records: unknown[]): Rec[] {
  const out: Rec[] = [];
  for (const record of records) {
    if (!isRec(record)) continue;
    out.push(record);
    if (isRec(record.user)) out.push(record.user);
  }
  return out;
}

function isGenerated(address: string): boolean {
  try {
    const host = new URL(address.startsWith("//") ? `https:${address}` : address).hostname;
    return GENERATED_AVATAR_HOSTS.some((h) => host === h || host.endsWith(`.${h}`));
  } catch {
    return false;
  }
}

/** Absolute, data and blob addresses stay; anything else is a path on the file host. */
export function photoAddress(value: string): string {
  if (/^(https?:)?\/\//i.test(value) || /^(data|blob):/i.test(value)) return value;
  return `${FILE_HOST}/${value.replace(/^\/+/, "")}`;
}

function firstPhoto(records: Rec[]): string | null {
  for (const fields of [FIRST_PHOTO_FIELDS, SECOND_PHOTO_FIELDS]) {
    for (const record of records) {
      for (const field of fields) {
        const value = text(record[field]);
        if (value && !isGenerated(value)) return photoAddress(value);
      }
    }
  }
  return null;
}

function nested(record: Rec, key: string, field: string): string | null {
  const inner = record[key];
  return isRec(inner) ? text(inner[field]) : null;
}

export function resolveIdentity(...records: unknown[]): Identity {
  const all = expand(records);
  const own = records.filter(isRec);
  let id: string | number | null = null;
  for (const record of own) {
    const user = isRec(record.user) ? record.user : undefined;
    const candidate = [user?.id, record.user_id, record.id].find((v) => text(v) !== null);
    if (candidate !== undefined) {
      id = candidate as string | number;
      break;
    }
  }
  const name = all.map((r) => text(r.name)).find((v) => v !== null) ?? "";
  const pickFrom = (sources: ((r: Rec) => string | null)[]) => {
    for (const source of sources) {
      for (const record of all) {
        const value = source(record);
        if (value) return value;
      }
    }
    return null;
  };
  const color = pickFrom([
    (r) => nested(r, "color_icon_enterprise", "color"),
    (r) => nested(r, "icon", "color"),
    (r) => text(r.color),
    (r) => text(r.icon_color),
  ]);
  const letter = pickFrom([
    (r) => nested(r, "color_icon_enterprise", "letter"),
    (r) => nested(r, "icon", "letter"),
    (r) => text(r.letter),
  ]);
  return { id, name, photo: firstPhoto(all), color, letter };
}

/** The simple photo rule of lists: the first non-empty photo field, unchanged. */
export function pickUserPhoto(...records: unknown[]): string | null {
  for (const record of expand(records)) {
    for (const field of SIMPLE_PHOTO_FIELDS) {
      const value = text(record[field]);
      if (value) return value;
    }
  }
  return null;
}

export function toAvatarOption(...records: unknown[]): AvatarOption {
  const identity = resolveIdentity(...records);
  return {
    value: identity.id === null ? "" : String(identity.id),
    name: identity.name,
    color: identity.color,
    letter: identity.letter,
    photoUrl: identity.photo,
  };
}
