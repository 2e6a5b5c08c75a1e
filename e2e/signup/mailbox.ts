import type { APIRequestContext } from "@playwright/test";
import { expect } from "@playwright/test";

export interface MailMessage {
  channel: string;
  to: string;
  kind: string;
  code?: string;
  link?: string;
}

/** The newest message of a kind sent to an address, waiting until it arrives. */
export async function latestMail(request: APIRequestContext, to: string, kind: string): Promise<MailMessage> {
  let found: MailMessage | undefined;
  await expect
    .poll(async () => {
      const answer = await request.get(`/api/__test/mailbox?to=${encodeURIComponent(to)}`);
      const list = ((await answer.json()) as { data: MailMessage[] }).data;
      found = list.find((m) => m.kind === kind);
      return found !== undefined;
    })
    .toBe(true);
  return found as MailMessage;
}

export async function mailCount(request: APIRequestContext, to: string, kind: string): Promise<number> {
  const answer = await request.get(`/api/__test/mailbox?to=${encodeURIComponent(to)}`);
  return ((await answer.json()) as { data: MailMessage[] }).data.filter((m) => m.kind === kind).length;
}

/** A unique address per run, so tests never collide with the seed or each other. */
export const freshEmail = (label: string) => `${label}.${Date.now()}.${Math.floor(Math.random() * 1e6)}@e2e.vorn.test`;
