import type { FastifyRequest } from "fastify";
import type { Settings } from "./config.js";
import type { Clock } from "./clock.js";
import type { Db } from "./db/database.js";
import { recordChange, type ChangeOp, type ChangeScope } from "./models/changes.js";
import type { RateLimiter } from "./limiter.js";
import type { Mailer } from "./mail.js";
import { channelNames } from "./push/channels.js";
import type { PushServer } from "./push/server.js";
import type { Storage } from "./storage/index.js";
import type { CaptchaVerifier } from "./public-forms/captcha.js";

/** Everything a route needs, built once per server and reached as `app.services`. */
export interface Services {
  settings: Settings;
  db: Db;
  clock: Clock;
  push: PushServer;
  mail: Mailer;
  limiter: RateLimiter;
  /** Object storage on disk with its signed addresses. */
  storage: Storage;
  /** Origin of the links in e-mails: the served page's own address. */
  publicOrigin: string;
  /** Origin of the forms host, where the public forms are served. */
  formsOrigin: string;
  /** The captcha provider's check of the public forms' submissions. */
  captcha: CaptchaVerifier;
  /** Tagged channel names of this deployment. */
  channels: ReturnType<typeof channelNames>;
  /** Appends to the change log and returns the `seq` for the mutation's answer. */
  recordChange(entity: string, id: number, op: ChangeOp, payload: unknown, scope?: ChangeScope): number;
  /** Push event to a channel (or several), skipping the socket that made the request. */
  trigger(channel: string | string[], event: string, data: unknown, exceptSocketId?: string): void;
  /** Push event to the sockets of a channel signed for the people `allowed` admits, the requester's included. */
  triggerFor(channel: string, event: string, data: unknown, allowed: (userId: number) => boolean): void;
  /**
   * Someone's access changed (a role, a membership, a share): their open
   * subscriptions are checked again and those no longer allowed end. Without
   * ids every subscription is checked (an environment made private).
   */
  accessChanged(userIds?: readonly number[]): void;
}

export function createServices(parts: Omit<Services, "channels" | "recordChange" | "trigger" | "triggerFor" | "accessChanged">): Services {
  return {
    ...parts,
    channels: channelNames(parts.settings.deploymentTag),
    recordChange: (entity, id, op, payload, scope) =>
      recordChange(parts.db, parts.clock.now(), entity, id, op, payload, scope),
    trigger: (channel, event, data, exceptSocketId) => parts.push.trigger(channel, event, data, exceptSocketId),
    triggerFor: (channel, event, data, allowed) => parts.push.triggerFor(channel, event, data, allowed),
    accessChanged: (userIds) => parts.push.recheck(userIds),
  };
}

/** The push socket of the page that sent the request (X-Socket-ID), so triggers can skip it. */
export function socketIdOf(request: FastifyRequest): string | undefined {
  const value = request.headers["x-socket-id"];
  return typeof value === "string" && value !== "" ? value : undefined;
}

declare module "fastify" {
  interface FastifyInstance {
    services: Services;
  }
}
