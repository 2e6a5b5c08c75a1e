// The public page of a form, drawn on the service: every text escaped, no
// script of its own, the captcha's token carried as a hidden field.
import type { PublicField } from "./public-fields.js";

const ESCAPES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };
export const escapeHtml = (text: string) => text.replace(/[&<>"']/g, (c) => ESCAPES[c]!);

export interface FormPage {
  title: string;
  description: string;
  color: string;
  dark: boolean;
  styled: boolean;
  action: string;
  fields: PublicField[];
  captchaToken: string | null;
  error?: string;
}

function control(field: PublicField): string {
  const id = `f-${escapeHtml(field.name)}`;
  const common = `id="${id}" name="${escapeHtml(field.name)}"${field.required ? " required" : ""}`;
  const value = escapeHtml(field.defaultValue);
  switch (field.kind) {
    case "textarea":
      return `<textarea ${common} rows="4" maxlength="${field.maxLength}">${value}</textarea>`;
    case "select":
      return `<select ${common}><option value="">Selecione...</option>${(field.options ?? [])
        .map((o) => `<option value="${o.id}"${o.content === field.defaultValue ? " selected" : ""}>${escapeHtml(o.content)}</option>`)
        .join("")}</select>`;
    default:
      return `<input ${common} type="${field.kind}" value="${value}"${field.kind === "number" || field.kind.startsWith("date") ? "" : ` maxlength="${field.maxLength}"`}>`;
  }
}

export function renderFormPage(page: FormPage): string {
  const rows = page.fields
    .map((field) =>
      field.hidden
        ? `<input type="hidden" name="${escapeHtml(field.name)}" value="${escapeHtml(field.defaultValue)}">`
        : `<label for="f-${escapeHtml(field.name)}">${escapeHtml(field.label)}</label>${control(field)}`,
    )
    .join("\n");
  const captcha = page.captchaToken === null ? "" : `<input type="hidden" name="captcha_token" value="${escapeHtml(page.captchaToken)}">`;
  const look = page.styled
    ? `body{margin:0;font-family:system-ui,sans-serif;background:${page.dark ? "#111827" : "#f3f4f6"};color:${page.dark ? "#f9fafb" : "#111827"}}
main{max-width:560px;margin:32px auto;padding:24px;border-radius:16px;background:${page.dark ? "#1f2937" : "#fff"}}
form{display:flex;flex-direction:column;gap:8px}input,textarea,select{font:inherit;padding:8px;border:1px solid #d1d5db;border-radius:8px}
label{font-weight:600;margin-top:8px}button{margin-top:16px;padding:12px;border:0;border-radius:999px;font:inherit;font-weight:600;color:#fff;background:${page.color}}
.error{color:#b91c1c}`
    : "form{display:flex;flex-direction:column;gap:4px}.error{color:#b91c1c}";
  return `<!doctype html>
<html lang="pt-BR"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escapeHtml(page.title)}</title><style>${look}</style></head>
<body><main>
<h1>${escapeHtml(page.title)}</h1>${page.description ? `<p>${escapeHtml(page.description)}</p>` : ""}
${page.error ? `<p class="error" role="alert">${escapeHtml(page.error)}</p>` : ""}
<form method="post" action="${escapeHtml(page.action)}">
${rows}
${captcha}
<button type="submit">Enviar</button>
</form></main></body></html>`;
}

export function renderMessagePage(title: string, text: string): string {
  return `<!doctype html><html lang="pt-BR"><head><meta charset="utf-8"><title>${escapeHtml(title)}</title></head><body><main><h1>${escapeHtml(title)}</h1><p>${escapeHtml(text)}</p></main></body></html>`;
}
