import { bindGlobalHandlers, bindNamedHandlers, type PushHandlerMap } from "./bindings";
import { createChannelRegistry } from "./channel-registry";
import { channelName } from "./channel-name";
import { pushClient } from "./push-client";

const registry = createChannelRegistry(pushClient);

/** Adds a holder of a tagged channel and returns the channel object. */
export const retainChannel = registry.retainChannel;
/** Removes a holder; the last one unsubscribes the channel. */
export const releaseChannel = registry.releaseChannel;

export type ChannelId = string | number | null | undefined;

export function hasId(id: ChannelId): id is string | number {
  return id !== null && id !== undefined && id !== "";
}

export const channelNames = {
  company: (companyId: string | number) => channelName(`private-enterprise.${companyId}`),
  user: (userId: string | number) => channelName(`private-user.${userId}`),
  companyUser: (companyId: string | number, userId: string | number) =>
    channelName(`private-enterprise.${companyId}.user.${userId}`),
  session: (userId: string | number, sessionId: string | number) =>
    channelName(`private-user.${userId}.session.${sessionId}`),
  environment: (companyId: string | number, environmentId: string | number) =>
    channelName(`private-enterprise.${companyId}.environment.${environmentId}`),
};

export const companyChannelSubscription = {
  /** Binds each handler of the map under its exact name; the result undoes it. */
  subscribe(companyId: string | number, handlers: PushHandlerMap): () => void {
    const name = channelNames.company(companyId);
    const channel = retainChannel(name);
    const unbind = bindNamedHandlers(channel, handlers);
    return () => {
      unbind();
      releaseChannel(name);
    };
  },
};

export const companyUserChannelSubscription = {
  /** Binds each handler of the map under its exact name on the user's own company channel; the result undoes it. */
  subscribe(companyId: string | number, userId: string | number, handlers: PushHandlerMap): () => void {
    const name = channelNames.companyUser(companyId, userId);
    const channel = retainChannel(name);
    const unbind = bindNamedHandlers(channel, handlers);
    return () => {
      unbind();
      releaseChannel(name);
    };
  },
};

export const environmentChannelSubscription = {
  /** Binds the map globally (names with and without "."); the result undoes it. */
  subscribe(companyId: string | number, environmentId: string | number, handlers: PushHandlerMap): () => void {
    const name = channelNames.environment(companyId, environmentId);
    const channel = retainChannel(name);
    const unbind = bindGlobalHandlers(channel, () => handlers, {
      catchErrors: true,
      logPrefix: "[EnvironmentWS]",
    });
    return () => {
      unbind();
      releaseChannel(name);
    };
  },
};
