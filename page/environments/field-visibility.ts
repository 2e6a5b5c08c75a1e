import type { Environment, FieldVisibility, LevelFields, ViewOption } from "./environment";

export const FIELD_VISIBILITY_DEBOUNCE_MS = 300;

function listsOf(fields: Partial<LevelFields> | null | undefined): LevelFields {
  return { native_fields: [...(fields?.native_fields ?? [])], custom_fields: [...(fields?.custom_fields ?? [])] };
}

function find(fields: LevelFields, key: string): FieldVisibility | undefined {
  return fields.native_fields.find((entry) => entry.key === key) ?? fields.custom_fields.find((entry) => entry.key === key);
}

/** A key is native when the task-level native list holds it; every other key is a custom field. */
export function isNativeKey(environment: Environment, key: string): boolean {
  return (environment.fields?.native_fields ?? []).some((entry) => entry.key === key);
}

/** The stored option of a key at a level, or undefined where the key has no entry. */
export function storedViewOption(environment: Environment, key: string, level: number): ViewOption | undefined {
  const fields = level === 0 ? environment.fields : environment.fields_by_level?.[String(level)];
  return find(listsOf(fields), key)?.view_option;
}

function withLevel0(environment: Environment, key: string, option: ViewOption | undefined): Environment {
  const fields = listsOf(environment.fields);
  const replace = (list: FieldVisibility[]) => list.map((entry) => (entry.key === key ? { ...entry, view_option: option as ViewOption } : entry));
  if (option === undefined) {
    fields.native_fields = fields.native_fields.filter((entry) => entry.key !== key);
    fields.custom_fields = fields.custom_fields.filter((entry) => entry.key !== key);
  } else if (fields.native_fields.some((entry) => entry.key === key)) fields.native_fields = replace(fields.native_fields);
  else if (fields.custom_fields.some((entry) => entry.key === key)) fields.custom_fields = replace(fields.custom_fields);
  // a custom field's key is its id; it joins the custom list the readers look in
  else (/^\d+$/.test(key) ? fields.custom_fields : fields.native_fields).push({ key, label: key, view_option: option });
  return { ...environment, fields: { ...environment.fields, ...fields } };
}

function withLevelN(environment: Environment, key: string, option: ViewOption | undefined, level: number): Environment {
  const native = isNativeKey(environment, key);
  const byLevel = { ...(environment.fields_by_level ?? {}) };
  const fields = listsOf(byLevel[String(level)]);
  const listName = native ? "native_fields" : "custom_fields";
  fields[listName] = fields[listName].filter((entry) => entry.key !== key);
  if (option !== undefined && option !== "BOTH") fields[listName].push({ key, label: key, view_option: option });
  byLevel[String(level)] = fields;
  return { ...environment, fields_by_level: byLevel };
}

/** The environment with a key's option at a level set (undefined removes the key's entry). */
export function withViewOption(environment: Environment, key: string, option: ViewOption | undefined, level: number): Environment {
  return level === 0 ? withLevel0(environment, key, option) : withLevelN(environment, key, option, level);
}

/** A subtask level's option: its entry in the level map, else "BOTH"; nothing for the task level. */
export function levelViewOption(environment: Environment | null, key: string, level: number | undefined): ViewOption | undefined {
  if (!environment || !level) return undefined;
  return storedViewOption(environment, key, level) ?? "BOTH";
}

export interface FieldVisibilityChange {
  environmentUuid: string;
  level: number;
  field: string;
  viewOption: ViewOption;
  /** The option the field had before this burst of changes, for putting back. */
  previous: ViewOption | undefined;
}

export interface FieldVisibilityWriterOptions {
  send: (change: FieldVisibilityChange) => Promise<unknown>;
  onSent: (change: FieldVisibilityChange, answer: unknown) => void;
  onFailed: (change: FieldVisibilityChange, failure: unknown) => void;
  /** Called whenever the pending state may have changed. */
  onPendingChange?: (pending: boolean) => void;
  delayMs?: number;
}

interface Waiting {
  timer: ReturnType<typeof setTimeout>;
  change: FieldVisibilityChange;
}

/**
 * Sends the last option of each field once its changes settle. A write is
 * keyed by environment, level and field, so changes of two environments or
 * two levels never cancel each other, and a failure names the environment it
 * was made in.
 */
export function createFieldVisibilityWriter(options: FieldVisibilityWriterOptions) {
  const delay = options.delayMs ?? FIELD_VISIBILITY_DEBOUNCE_MS;
  const waiting = new Map<string, Waiting>();
  const inFlight = new Set<string>();
  const pending = () => waiting.size > 0 || inFlight.size > 0;
  const announce = () => options.onPendingChange?.(pending());

  const fire = (key: string) => {
    const entry = waiting.get(key);
    if (!entry) return;
    waiting.delete(key);
    inFlight.add(key);
    announce();
    options
      .send(entry.change)
      .then(
        (answer) => options.onSent(entry.change, answer),
        (failure: unknown) => options.onFailed(entry.change, failure),
      )
      .finally(() => {
        inFlight.delete(key);
        announce();
      });
  };

  return {
    schedule(change: FieldVisibilityChange): void {
      const key = JSON.stringify([change.environmentUuid, change.level, change.field]);
      const earlier = waiting.get(key);
      if (earlier) clearTimeout(earlier.timer);
      const settled = { ...change, previous: earlier ? earlier.change.previous : change.previous };
      waiting.set(key, { timer: setTimeout(() => fire(key), delay), change: settled });
      announce();
    },
    isPending: pending,
    /** Ends the waiting timers without sending; used when the provider goes away. */
    dispose(): void {
      for (const entry of waiting.values()) clearTimeout(entry.timer);
      waiting.clear();
    },
  };
}
