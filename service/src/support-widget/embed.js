/* global window, document */
// The stand-in's support chat: a launcher in the lower right corner that
// shows the identity record it reads from the page, so tests can see what an
// outside widget would receive. It follows every later record the page
// stores under the global name.
(() => {
  const GLOBAL = "SupportChatWidget";
  let held = window[GLOBAL];

  const launcher = document.createElement("div");
  launcher.setAttribute("data-testid", "support-widget-launcher");
  launcher.setAttribute("role", "status");
  launcher.setAttribute("aria-label", "Chat de suporte");
  Object.assign(launcher.style, {
    position: "fixed",
    right: "16px",
    bottom: "16px",
    zIndex: "2147483647",
    display: "flex",
    alignItems: "flex-end",
    gap: "8px",
    pointerEvents: "none",
    font: "11px/1.35 ui-monospace, monospace",
  });
  const card = document.createElement("pre");
  card.setAttribute("data-testid", "support-widget-context");
  Object.assign(card.style, {
    margin: "0",
    maxWidth: "220px",
    whiteSpace: "pre-wrap",
    wordBreak: "break-all",
    padding: "8px 10px",
    borderRadius: "10px",
    background: "#ffffff",
    color: "#1f2937",
    boxShadow: "0 4px 14px rgba(0, 0, 0, 0.18)",
  });
  const bubble = document.createElement("span");
  Object.assign(bubble.style, {
    flex: "none",
    width: "52px",
    height: "52px",
    borderRadius: "50%",
    background: "#5a1880",
    boxShadow: "0 4px 14px rgba(0, 0, 0, 0.25)",
  });
  launcher.append(card, bubble);

  const draw = () => {
    const context = held && typeof held === "object" ? held.context : undefined;
    card.textContent = JSON.stringify(context === undefined ? null : context, null, 1);
  };
  Object.defineProperty(window, GLOBAL, {
    configurable: true,
    get: () => held,
    set: (value) => {
      held = value;
      draw();
    },
  });
  draw();
  document.body.appendChild(launcher);
})();
