import { randomUUID } from "node:crypto";

export type MailChannel = "email" | "whatsapp";

export interface MailMessage {
  id: string;
  channel: MailChannel;
  /** E-mail address or phone number. */
  to: string;
  /** What the message is for: email_verification, password_reset, invitation ... */
  kind: string;
  subject: string;
  text: string;
  /** The one-time code the message carries, when it carries one. */
  code?: string;
  /** The link the message carries, when it carries one. */
  link?: string;
  sent_at: string;
}

/**
 * Outgoing e-mail and WhatsApp messages. The stand-in has no mail relay: in
 * test mode messages are kept in a mailbox the end-to-end tests read; outside
 * test mode only the fact that a message went out is logged, never its
 * content (codes and links are credentials).
 */
export class Mailer {
  private readonly box: MailMessage[] = [];

  constructor(
    private readonly keep: boolean,
    private readonly log: (line: string) => void,
  ) {}

  send(message: Omit<MailMessage, "id" | "sent_at">): void {
    const full: MailMessage = { ...message, id: randomUUID(), sent_at: new Date().toISOString() };
    if (this.keep) this.box.push(full);
    this.log(`${message.channel} "${message.subject}" sent to ${message.to}`);
  }

  /** Newest first; optionally only those to one address (case-insensitive). */
  list(to?: string): MailMessage[] {
    const want = to?.trim().toLowerCase();
    return this.box.filter((m) => !want || m.to.toLowerCase() === want).reverse();
  }

  clear(): void {
    this.box.length = 0;
  }
}
