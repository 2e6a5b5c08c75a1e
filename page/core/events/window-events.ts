// The page's own window events: each name once, with the detail it carries.
// Features announce and hear them only through these two functions, so a
// listener and the code that announces reach the same name and shape. Events
// the browser raises (online, storage, focus …) are listened to directly.

/** A card or column field a push payload names, before the listener reads it. */
type PushedId = unknown;

export interface WindowEvents {
  /** The push socket came back after a drop: catch up on what it missed. */
  "vorn:ws-reconnected": void;
  /** A card changed: its id and the fields that changed. */
  "card-updated": Record<string, unknown>;
  /** Pushed card changes in one go: a list of card patches, or `{ updates }`. */
  "cards-batch-updated": unknown;
  /** A card left its column (deleted, moved, hidden from the viewer). */
  "card-deleted": { card_id: PushedId; pipeline_id: PushedId };
  /** A delete the service refused: the card goes back. */
  "card-deleted-failed": { card: Record<string, unknown>; pipeline_id: PushedId };
  /** A card went to a column of another environment. */
  "card-moved-environment": { cardId: string; fromPipelineId: string | null; toPipelineId: string };
  /** Asks for the move dialog of a card (from views of other features, and tests driving the page). */
  "vorn:open-move-card": { task: Record<string, unknown>; parentCardId?: number | null; currentEnvironmentOnly?: boolean } | null;
  "vorn:close-task-details": void;
  /** The columns of an environment changed in its settings. */
  "vorn:env-columns-updated": { environmentId: number | string };
  /** A list view's columns changed width or order: rows measure again. */
  "layout-changed": void;
  /** A card field was shown or hidden. */
  "visibility-changed": void;
  "vorn:clear-environment": void;
  /** The company's members online, as the presence call answered. */
  "vorn:presence-snapshot": { members: unknown[] };
  /** Relayed from the company's push channel: the environment as pushed. */
  "vorn:environment-updated": unknown;
  "vorn:environment-deleted": { id: PushedId };
  "vorn:environment-permission-updated": { id: PushedId; role_environment?: unknown };
  /** Relayed from the company's push channel: the payload as pushed. */
  "vorn:environment-model-created": unknown;
  "vorn:environment-model-applied": unknown;
  /** An environment being made from a template, shown in the sidebar until it is done. */
  "vorn:template-environment-pending": { templateId: number; name: string; emoji: string | null; color: string | null };
  "vorn:template-environment-done": void;
  "vorn:template-environment-error": void;
  "vorn:favorite-changed": void;
  "vorn:notification-permission-changed": void;
  "vorn:exit-onboarding": void;
}

export type WindowEventName = keyof WindowEvents;

/** The events that carry no detail. */
type SilentEventName = { [K in WindowEventName]: WindowEvents[K] extends void ? K : never }[WindowEventName];

/** Announces an event on the window (or on the target a test hands in). */
export function dispatchWindowEvent(name: SilentEventName, detail?: void, target?: EventTarget): void;
export function dispatchWindowEvent<K extends WindowEventName>(name: K, detail: WindowEvents[K], target?: EventTarget): void;
export function dispatchWindowEvent(name: WindowEventName, detail?: unknown, target: EventTarget = window): void {
  target.dispatchEvent(new CustomEvent(name, { detail }));
}

/** Hears an event on the window (or on the given target) until the returned function is called. */
export function onWindowEvent<K extends WindowEventName>(name: K, handler: (detail: WindowEvents[K]) => void, target: EventTarget = window): () => void {
  const listener = (event: Event) => handler((event as CustomEvent<WindowEvents[K]>).detail);
  target.addEventListener(name, listener);
  return () => target.removeEventListener(name, listener);
}
