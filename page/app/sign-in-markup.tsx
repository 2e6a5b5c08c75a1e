import { renderToString } from "react-dom/server";
import { StaticRouter } from "react-router";
import { AuthProvider, preloadLoginPage } from "../auth";
import { SignInFrame } from "./SignInFrame";

/**
 * The sign-in frame at the sign-in page's address, signed out, as the page's
 * first render in the browser draws it: the page's module is in (the start
 * waits for it there too) and the parts it loads on its own are not yet.
 * Run at build time, in Node.
 */
export async function renderSignInMarkup(): Promise<string> {
  await preloadLoginPage();
  return renderToString(
    <StaticRouter location="/login">
      <AuthProvider>
        <SignInFrame />
      </AuthProvider>
    </StaticRouter>,
  );
}
