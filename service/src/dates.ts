/** Wire form of a moment: "yyyy-MM-dd HH:mm:ss" in UTC. Stored the same way, so text order is time order. */
export function formatDate(date: Date): string {
  return date.toISOString().slice(0, 19).replace("T", " ");
}

export function parseDate(text: string): Date {
  return new Date(text.replace(" ", "T") + "Z");
}

export function addSeconds(date: Date, seconds: number): Date {
  return new Date(date.getTime() + seconds * 1000);
}
