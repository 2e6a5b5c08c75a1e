// One tab's callers awaiting outcomes, and its queue listeners.
import type { OutboxEvent, QueueListener } from "./types";

interface Waiter {
  resolve: (value: unknown) => void;
  reject: (error: unknown) => void;
}

export class Waiters {
  private readonly byId = new Map<string, Waiter[]>();

  wait(id: string): Promise<unknown> {
    return new Promise((resolve, reject) => {
      const list = this.byId.get(id) ?? [];
      list.push({ resolve, reject });
      this.byId.set(id, list);
    });
  }

  resolve(id: string, value: unknown): void {
    this.settle(id, (w) => w.resolve(value));
  }

  reject(id: string, error: unknown): void {
    this.settle(id, (w) => w.reject(error));
  }

  private settle(id: string, settle: (waiter: Waiter) => void): void {
    const list = this.byId.get(id);
    if (!list) return;
    this.byId.delete(id);
    for (const waiter of list) settle(waiter);
  }
}

export class QueueEvents {
  private readonly listeners = new Set<QueueListener>();

  on(listener: QueueListener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  emit(event: OutboxEvent): void {
    for (const listener of [...this.listeners]) {
      try {
        listener(event);
      } catch {
        // a failing listener must not disturb the others
      }
    }
  }
}
