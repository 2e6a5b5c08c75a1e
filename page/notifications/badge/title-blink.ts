import { i18n } from "../../core/translations";

const COUNT_PREFIX = /^\(\d+\+?\) /;
const BELL = "🔔";

const unreadOne = () => i18n.t("notifications.tab_unread_one", "Nova Notificação");
const unreadMany = () => i18n.t("notifications.tab_unread_many", "Novas Notificações");

/** A title this blink wrote itself, which must never become the base. */
export function isBlinkText(title: string): boolean {
  return title.includes(unreadOne()) || title.includes(unreadMany()) || title.includes(BELL);
}

export const withoutCountPrefix = (title: string) => title.replace(COUNT_PREFIX, "");

/** "(3) Novas Notificações", "(1) Nova Notificação", "(99+) …" from 99 on. */
export function blinkText(total: number): string {
  const count = total >= 99 ? "99+" : String(total);
  return `(${count}) ${total > 1 ? unreadMany() : unreadOne()}`;
}

/**
 * Alternates the document title between the unread count and the page's own
 * title every second. The page's own title follows route changes while
 * blinking, so stopping restores the newest one.
 */
export class TitleBlink {
  private base: string;
  private timer: ReturnType<typeof setInterval> | null = null;
  private showingCount = false;
  private total = 0;
  private readonly observer: MutationObserver | null;

  constructor(private readonly doc: Document = document) {
    this.base = doc.title;
    this.observer = typeof MutationObserver === "undefined" ? null : new MutationObserver(() => this.adoptTitle());
    this.watchTitle();
  }

  get running(): boolean {
    return this.timer !== null;
  }

  /** The new total; `path` is looked at only when a blink would start. */
  update(total: number, path: string): void {
    this.total = total;
    if (total <= 0) {
      this.stop();
      return;
    }
    if (this.timer !== null || path.includes("/chat")) return;
    const current = withoutCountPrefix(this.doc.title);
    if (!isBlinkText(current)) this.base = current;
    this.timer = setInterval(() => this.tick(), 1000);
  }

  stop(): void {
    if (this.timer === null) return;
    clearInterval(this.timer);
    this.timer = null;
    this.showingCount = false;
    this.write(this.base);
  }

  dispose(): void {
    this.stop();
    this.observer?.disconnect();
  }

  private tick(): void {
    this.showingCount = !this.showingCount;
    this.write(this.showingCount ? blinkText(this.total) : this.base);
  }

  private write(title: string): void {
    if (this.doc.title !== title) this.doc.title = title;
  }

  private adoptTitle(): void {
    this.watchTitle();
    const title = this.doc.title;
    if (!isBlinkText(title) && !COUNT_PREFIX.test(title)) this.base = title;
  }

  // a page that replaces the <title> element itself is followed as well
  private watchTitle(): void {
    if (!this.observer) return;
    this.observer.disconnect();
    const head = this.doc.head;
    if (head) this.observer.observe(head, { childList: true });
    const element = this.doc.querySelector("title");
    if (element) this.observer.observe(element, { childList: true, characterData: true, subtree: true });
  }
}
