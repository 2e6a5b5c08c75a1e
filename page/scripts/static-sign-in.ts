// Writes the sign-in page into the built host document (see
// core/boot/drawn-sign-in.ts), with the head's style and script that show it only
// where the first screen will be that page.
import { SIGN_IN_DRAWN, SIGN_IN_SENT, STATIC_SIGN_IN, staticMarkup } from "../core/boot/drawn-sign-in";

/** Hidden unless the head's script has found the sign-in page is what the address shows. */
export const STATIC_SIGN_IN_STYLE = `[${STATIC_SIGN_IN}]{display:none}[${SIGN_IN_DRAWN}] [${STATIC_SIGN_IN}]{display:contents}`;

/**
 * Shown when there is no stored session (the keys the sign-in keeps it under),
 * the start language is the one it is drawn in, no sign-out notice waits to
 * show above the form, and the address is the sign-in page's or the start
 * address, which sends a signed-out visitor there (done here, so the
 * application's first render is the page itself). A send of the drawn form
 * waits for the application, which sends it with the carried values.
 */
export const STATIC_SIGN_IN_GATE =
  `try{const s=localStorage,l=s.getItem("i18nextLng"),p=location.pathname;` +
  `if(!(s.getItem("token")&&s.getItem("user"))&&(!l||l==="pt-BR")&&s.getItem("messageLogout")!=="true"&&/^\\/(login(\\/[^/]+)?\\/?)?$/.test(p)){` +
  `const d=document.documentElement;d.setAttribute("${SIGN_IN_DRAWN}","");` +
  `if(p==="/")history.replaceState(history.state,"","/login");` +
  `document.addEventListener("submit",e=>{if(e.target instanceof Element&&e.target.closest("[${STATIC_SIGN_IN}]")){e.preventDefault();d.setAttribute("${SIGN_IN_SENT}","")}},true)}}catch{}`;

/** `html` with `markup` drawn inside its empty root element. */
export function withStaticSignIn(html: string, markup: string): string {
  const root = '<div id="root"></div>';
  if (!html.includes(root)) throw new Error("the host document has no empty root element");
  return html.replace(root, () => `<div id="root"><div ${STATIC_SIGN_IN}>${staticMarkup(markup)}</div></div>`);
}
