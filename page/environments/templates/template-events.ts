// The page-wide events between the template pages and the sidebar's pending rows.
import { dispatchWindowEvent, type WindowEvents } from "../../core/events";
export type PendingTemplate = WindowEvents["vorn:template-environment-pending"];

export function announcePending(detail: PendingTemplate): void {
  dispatchWindowEvent("vorn:template-environment-pending", detail);
}

export function announceDone(): void {
  dispatchWindowEvent("vorn:template-environment-done");
}

export function announceError(): void {
  dispatchWindowEvent("vorn:template-environment-error");
}
