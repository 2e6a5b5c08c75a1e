import type { QueryClient } from "@tanstack/react-query";
import type { PushHandlerMap } from "../core/push";

/** Who is looking at the environment, as the card event handlers need it. */
export interface EnvironmentViewer {
  id: number;
  name: string;
  profile_photo_path?: string | null;
  color?: string | null;
  icon_color?: string | null;
  letter?: string;
}

export interface EnvironmentEventContext {
  queryClient: QueryClient;
  viewer: EnvironmentViewer;
  /** The viewer sees only what a restricted card allows them. */
  isMember: boolean;
  environmentId: number;
}

type Factory = (context: EnvironmentEventContext) => PushHandlerMap;

let factory: Factory | null = null;

/**
 * The card, comment and attachment events of an environment's channel are
 * handled by the cards feature, which hands its handler factory in here once.
 */
export function provideEnvironmentCardEvents(next: Factory): () => void {
  factory = next;
  return () => {
    if (factory === next) factory = null;
  };
}

const others = new Set<Factory>();

/** Handlers of other features' events on the environment channel (custom fields); answers their removal. */
export function provideEnvironmentEvents(next: Factory): () => void {
  others.add(next);
  return () => void others.delete(next);
}

export function environmentCardEvents(context: EnvironmentEventContext): PushHandlerMap {
  let map: PushHandlerMap = factory ? factory(context) : {};
  for (const other of others) map = { ...map, ...other(context) };
  return map;
}
