export { pushClient } from "./push-client";
export { channelName, deploymentTag, deploymentTagFor, makeChannelName } from "./channel-name";
export type { DeploymentTag } from "./channel-name";
export {
  retainChannel,
  releaseChannel,
  channelNames,
  companyChannelSubscription,
  companyUserChannelSubscription,
  environmentChannelSubscription,
} from "./channels";
export type { ChannelId } from "./channels";
export {
  useUserChannel,
  useCompanyUserChannel,
  useSessionChannel,
  useEnvironmentChannel,
  useCompanyChannel,
} from "./hooks";
export type { ChannelHookOptions } from "./hooks";
export { onChannelSubscribed } from "./subscribed";
export type { SubscribedChannel } from "./subscribed";
export { bindGlobalHandlers, pickHandler } from "./bindings";
export type { PushEvent, PushHandler, PushHandlerMap } from "./bindings";
export type { ConnectionState, StateChange } from "./reconnect";
export { SUBSCRIPTION_RETRY_DELAYS_MS } from "./subscription-ladder";
