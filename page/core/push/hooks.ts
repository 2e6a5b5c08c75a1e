import { useEffect, useRef } from "react";
import { bindGlobalHandlers, type GlobalBindingOptions, type PushHandlerMap } from "./bindings";
import { channelNames, hasId, releaseChannel, retainChannel, type ChannelId } from "./channels";
import { onChannelSubscribed } from "./subscribed";

function useLatest<T>(value: T) {
  const ref = useRef(value);
  useEffect(() => {
    ref.current = value;
  });
  return ref;
}

export interface ChannelHookOptions {
  /** Runs after every subscription of the channel (see `onChannelSubscribed`): fetch what is newer than what is held. */
  onSubscribed?: () => void;
}

/** Holds a channel while the view is shown and dispatches every event to the latest map. */
function useGlobalChannel(name: string | null, handlers: PushHandlerMap, options?: GlobalBindingOptions & ChannelHookOptions) {
  const latest = useLatest(handlers);
  const subscribed = useLatest(options?.onSubscribed);
  const catchErrors = options?.catchErrors ?? false;
  const logPrefix = options?.logPrefix;
  useEffect(() => {
    if (name === null) return;
    const channel = retainChannel(name);
    const unbind = bindGlobalHandlers(channel, () => latest.current, { catchErrors, logPrefix });
    const unbindSubscribed = onChannelSubscribed(channel, () => subscribed.current?.());
    return () => {
      unbindSubscribed();
      unbind();
      releaseChannel(name);
    };
  }, [name, latest, subscribed, catchErrors, logPrefix]);
}

export function useUserChannel(userId: ChannelId, handlers: PushHandlerMap, options?: ChannelHookOptions): void {
  useGlobalChannel(hasId(userId) ? channelNames.user(userId) : null, handlers, options);
}

export function useCompanyUserChannel(companyId: ChannelId, userId: ChannelId, handlers: PushHandlerMap, options?: ChannelHookOptions): void {
  useGlobalChannel(hasId(companyId) && hasId(userId) ? channelNames.companyUser(companyId, userId) : null, handlers, options);
}

export function useSessionChannel(userId: ChannelId, sessionId: ChannelId, handlers: PushHandlerMap): void {
  useGlobalChannel(hasId(userId) && hasId(sessionId) ? channelNames.session(userId, sessionId) : null, handlers);
}

export function useEnvironmentChannel(companyId: ChannelId, environmentId: ChannelId, handlers: PushHandlerMap, options?: ChannelHookOptions): void {
  useGlobalChannel(
    hasId(companyId) && hasId(environmentId) ? channelNames.environment(companyId, environmentId) : null,
    handlers,
    { catchErrors: true, logPrefix: "[EnvironmentWS]", onSubscribed: options?.onSubscribed },
  );
}

/**
 * Binds, per exact name, the names present in the map when the company id is
 * set or changes; each forwarder calls the handler currently under that name.
 */
export function useCompanyChannel(companyId: ChannelId, handlers: PushHandlerMap): void {
  const latest = useLatest(handlers);
  useEffect(() => {
    if (!hasId(companyId)) return;
    const name = channelNames.company(companyId);
    const channel = retainChannel(name);
    const forwarders = Object.keys(latest.current).map((event) => {
      const forward = (...args: unknown[]) => {
        const handler = latest.current[event] as ((...payload: unknown[]) => void) | undefined;
        handler?.(...args);
      };
      channel.bind(event, forward);
      return [event, forward] as const;
    });
    return () => {
      for (const [event, forward] of forwarders) channel.unbind(event, forward);
      releaseChannel(name);
    };
  }, [companyId, latest]);
}
