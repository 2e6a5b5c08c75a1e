/** The page-wide events between the template pages and the sidebar's pending rows. */
export const TEMPLATE_PENDING_EVENT = "vorn:template-environment-pending";
export const TEMPLATE_DONE_EVENT = "vorn:template-environment-done";
export const TEMPLATE_ERROR_EVENT = "vorn:template-environment-error";
/** Relayed from the push channel by the company's bindings. */
export const MODEL_APPLIED_EVENT = "vorn:environment-model-applied";
export const MODEL_CREATED_EVENT = "vorn:environment-model-created";

export interface PendingTemplate {
  templateId: number;
  name: string;
  emoji: string | null;
  color: string | null;
}

export function announcePending(detail: PendingTemplate): void {
  window.dispatchEvent(new CustomEvent(TEMPLATE_PENDING_EVENT, { detail }));
}

export function announceDone(): void {
  window.dispatchEvent(new CustomEvent(TEMPLATE_DONE_EVENT));
}

export function announceError(): void {
  window.dispatchEvent(new CustomEvent(TEMPLATE_ERROR_EVENT));
}
